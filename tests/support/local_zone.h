#pragma once

#include <QByteArray>
#include <ctime>

// Runs the test in the time zone `zone` (TZ) and puts the machine's zone back at the end.
class LocalZone
{
public:
    explicit LocalZone(const char *zone) : m_saved(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        qputenv("TZ", m_saved);
        tzset();
    }
    LocalZone(const LocalZone &) = delete;
    LocalZone &operator=(const LocalZone &) = delete;

private:
    QByteArray m_saved;
};
