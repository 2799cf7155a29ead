// Feeds arbitrary bytes to the RTF reader, writes what it read and reads that back:
// nothing may crash, hang or read out of bounds, and the written RTF must give the
// same text and the same RTF again.
#include "rtf.h"

#include <QByteArray>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument doc;
    QTextCursor cursor(&doc);
    const kv::rtf::ReadResult first = kv::rtf::insert(cursor, input);
    check(first.ok || !first.error.isEmpty(), "a failure without a reason");
    if (!first.rtf)
        return 0;

    const QByteArray written = kv::rtf::write(doc, 0, -1, first.background);
    for (const char c : written)
        check(static_cast<unsigned char>(c) < 0x80, "the writer emitted a byte above 7 bits");

    QTextDocument back;
    QTextCursor backCursor(&back);
    const kv::rtf::ReadResult second = kv::rtf::insert(backCursor, written);
    check(second.ok, "the written RTF does not read back cleanly");
    check(back.toRawText() == doc.toRawText(), "the written RTF reads back to other text");
    check(second.background == first.background, "the background changed");
    check(kv::rtf::write(back, 0, -1, second.background) == written,
          "writing the read-back document gives other RTF");

    // The same as a whole document, every paragraph closed by its \par.
    const QByteArray whole = kv::rtf::writeDocument(doc, first.background);
    QTextDocument wholeBack;
    QTextCursor wholeCursor(&wholeBack);
    const kv::rtf::ReadResult third = kv::rtf::insertDocument(wholeCursor, whole);
    check(third.ok, "the written document does not read back cleanly");
    check(wholeBack.toRawText() == doc.toRawText(), "the written document reads back to other text");
    check(kv::rtf::writeDocument(wholeBack, third.background) == whole,
          "writing the read-back document gives another document");

    // A part of the document, as a copy would take it.
    const int end = doc.characterCount() - 1;
    if (end > 2) {
        const QByteArray part = kv::rtf::write(doc, end / 3, 2 * end / 3);
        QTextDocument partDoc;
        QTextCursor partCursor(&partDoc);
        check(kv::rtf::insert(partCursor, part).ok, "a written part does not read back cleanly");
    }
    return 0;
}
