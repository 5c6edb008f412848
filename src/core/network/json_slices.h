#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <functional>

// Long list replies read without the whole document: a small scanner finds the elements of the
// list under the top-level `data` key, and Qt's parser reads them a slice at a time, so a
// 20 MB book never stands as one decoded document (three times its size) in memory.
namespace jsonslices {

// Whether `bytes` hold one JSON value that ends before the bytes do, whitespace aside. For a
// body cut short this answers as the parser would; malformed text inside a whole object or
// list is left for the parser to judge. A top-level scalar is parsed.
bool endsWhole(const QByteArray &bytes);

// The whole-document read: the list under `data` of these bytes, or it throws.
using WholeRead = std::function<QJsonArray(const QByteArray &)>;
// Receives the list's elements in order, a slice at a time.
using SliceSink = std::function<void(const QJsonArray &)>;

// Hands the list under the top-level `data` of `bytes` to `take`, slice by slice, accepting and
// rejecting exactly what `whole` does (and throwing what it throws): the rest of the document
// is read by `whole` with the list's span replaced by `[]`, and any input the scanner does not
// take apart plainly goes to `whole` in one piece. `take` may have seen slices before a later
// one is rejected; the caller drops what it built then.
// `sized`, when given, hears the list's length before the first slice, so that what the slices
// become can be given its room at once.
void read(const QByteArray &bytes, const WholeRead &whole, const SliceSink &take, qsizetype sliceSize = 2048,
          const std::function<void(qsizetype)> &sized = {});

} // namespace jsonslices
