#include "keychangeboxes.h"

#include "keychange.h"
#include "richtextbox.h"
#include "rtf.h"

#include <QTextDocument>

#include <exception>

namespace kv::chords {

bool ChangeKeyOfNotation(const NotationBoxes &boxes, KeyDirection direction,
                         Accidentals accidentals, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!boxes.text || !boxes.glyphs || !boxes.document)
        return fail(QStringLiteral("The notation is not at hand."));

    // Everything is worked out before any box changes, so a failure leaves them all alone.
    // The result goes into the document as RTF in one step, like a file being opened.
    QString resultRtf, glyphRtf;
    KeyChange k;
    try {
        k = changeKey(boxes.text->Text(), glyphRunOf(*boxes.glyphs->document()), direction,
                      accidentals);
        if (k.lines.isEmpty())
            return fail(QStringLiteral("There is no chord notation to change."));
        const QTextCharFormat format = firstCharFormat(*boxes.text->document());

        QTextDocument glyphs;
        buildGlyphRunDocument(glyphs, k.glyphs);
        glyphRtf = QString::fromLatin1(kv::rtf::write(glyphs));
        QTextDocument result;
        buildNotationDocument(result, k.lines, format, k.glyphs);
        resultRtf = QString::fromLatin1(kv::rtf::writeDocument(result));
    } catch (const std::exception &e) {
        return fail(QString::fromLocal8Bit(e.what()));
    }

    boxes.text->setText(k.text);
    boxes.glyphs->setTextRTF(glyphRtf);
    boxes.document->setTextRTF(resultRtf);
    return true;
}

} // namespace kv::chords
