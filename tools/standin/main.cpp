// orvinta-standin: a local stand-in of the service for trying the client on a development machine.
#include "standin_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvinta-standin"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Answers as the Orvinta service does, on 127.0.0.1, with demo data in memory."));
    parser.addHelpOption();
    // The default is text, so the 8787 default goes through the same toUInt check below as a port
    // typed by the user.
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (default 8787)."),
                                  QStringLiteral("port"), QStringLiteral("8787"));
    QCommandLineOption passwordOption(QStringLiteral("demo-password"),
                                      QStringLiteral("Password of the demo accounts (default: ORVINTA_STANDIN_DEMO_PASSWORD, else a new random one each start)."),
                                      QStringLiteral("password"));
    QCommandLineOption routesOption(QStringLiteral("routes"), QStringLiteral("List the endpoints and exit."));
    parser.addOptions({portOption, passwordOption, routesOption});
    parser.process(app);

    QTextStream out(stdout);
    // This is handled before any checking, so --routes still works next to a malformed --port.
    if (parser.isSet(routesOption)) {
        for (const QString &line : standin::Service::routeList())
            out << line << Qt::endl;
        return 0;
    }
    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    // toUInt clears ok for signs, letters and an empty value. 70000 parses but fails the upper
    // bound. 0 passes and is handed to start.
    if (!ok || port > 65535) {
        QTextStream(stderr) << "Invalid --port" << Qt::endl;
        return 2;
    }
    standin::Options options;
    // Scripts hand the password over in the environment, out of other users' process lists.
    const bool passwordGiven = parser.isSet(passwordOption) || qEnvironmentVariableIsSet("ORVINTA_STANDIN_DEMO_PASSWORD");
    // When both are present, the command-line option wins over the environment.
    options.demoPassword = parser.isSet(passwordOption) ? parser.value(passwordOption)
                                                        : qEnvironmentVariable("ORVINTA_STANDIN_DEMO_PASSWORD");
    if (passwordGiven && options.demoPassword.size() < 8) {
        QTextStream(stderr) << "--demo-password needs at least 8 characters" << Qt::endl;
        return 2;
    }
    standin::Service service(options);
    // start reports the port it bound, and 0 means nothing could be bound.
    const quint16 bound = service.start(quint16(port));
    if (bound == 0) {
        QTextStream(stderr) << "Could not listen on 127.0.0.1:" << port << Qt::endl;
        return 1;
    }
    // The banner prints service.demoPassword(), not options.demoPassword, so a password the
    // service chose itself when options left it empty is still shown.
    out << "Orvinta stand-in on http://127.0.0.1:" << bound << "/api/v1 (" << standin::Service::routeList().size()
        << " endpoints; --routes lists them)" << Qt::endl
        << "Demo account:       " << standin::Service::demoEmail << " / " << service.demoPassword() << Qt::endl
        << "Unverified account: " << standin::Service::unverifiedEmail << " / " << service.demoPassword()
        << " (signing in asks for its e-mail code)" << Qt::endl
        << "Promo codes:        " << standin::promoCodes().join(QStringLiteral(", ")) << Qt::endl
        << "Codes that the service would e-mail or text are printed below as [code] lines." << Qt::endl;
    return app.exec();
}
