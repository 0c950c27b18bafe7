/*
 * Gives a finished PDF new document information by an incremental update: the bytes already
 * written stay, and an information object, a one-entry cross-reference table and a trailer follow
 * them. lastTrailer first reads what the new trailer must carry on, namely the object count, the
 * root and the offset of the previous table. The new offsets are sizes of the growing buffer, so
 * the order of appending matters.
 */
#include "charts/pdfinformation.h"

#include <QRegularExpression>
#include <optional>

namespace {

// A text string: UTF-16BE with its byte order mark, in hexadecimal.
QByteArray textString(const QString &text)
{
    QByteArray utf16("\xFE\xFF", 2);
    for (const QChar c : text) {
        // High byte first, as the byte order mark announces: "A" becomes FEFF0041. A character
        // beyond 16 bits is already two QChars here and comes out as its surrogate pair.
        utf16.append(char(c.unicode() >> 8));
        utf16.append(char(c.unicode() & 0xFF));
    }
    return '<' + utf16.toHex().toUpper() + '>';
}

// "D:YYYYMMDDHHmmSSZ".
QByteArray dateString(const QDateTime &time)
{
    return "(D:" + time.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z)";
}

struct Trailer
{
    qint64 size = 0;
    QByteArray root;
    qint64 crossReferences = 0;
};

// The last trailer's entries and the offset of its cross-reference table.
std::optional<Trailer> lastTrailer(const QByteArray &pdf)
{
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    const qsizetype startAt = pdf.lastIndexOf("startxref");
    if (trailerAt < 0 || startAt < trailerAt)
        return std::nullopt;
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt));
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(trailer);
    const QRegularExpressionMatch root =
        QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)")).match(trailer);
    const QRegularExpressionMatch start =
        QRegularExpression(QStringLiteral("startxref\\s+(\\d+)")).match(trailer);
    if (!size.hasMatch() || !root.hasMatch() || !start.hasMatch())
        return std::nullopt;
    Trailer found;
    found.size = size.captured(1).toLongLong();
    found.root = root.captured(1).toLatin1();
    found.crossReferences = start.captured(1).toLongLong();
    if (found.size <= 0 || found.crossReferences <= 0 || found.crossReferences >= pdf.size())
        return std::nullopt;
    return found;
}

} // namespace

QByteArray withDocumentInformation(const QByteArray &pdf, const PdfInformation &information)
{
    const std::optional<Trailer> trailer = lastTrailer(pdf);
    if (!trailer)
        return {};
    QByteArray amended = pdf;
    if (!amended.endsWith('\n'))
        amended.append('\n');
    // /Size is one above the highest object number and so the first free one: with /Size 12 the
    // information becomes object 12 and the new trailer says 13.
    const QByteArray number = QByteArray::number(trailer->size);
    const qsizetype objectAt = amended.size();
    amended += number + " 0 obj\n<<\n/Title " + textString(information.title) + "\n/Subject " +
               textString(information.subject) + "\n/Creator " + textString(information.creator) +
               "\n/Producer " + textString(information.producer) + "\n/CreationDate " +
               dateString(information.created) + "\n>>\nendobj\n";
    const qsizetype tableAt = amended.size();
    // Each entry of the table is 20 bytes, its line end two.
    amended += "xref\n" + number + " 1\n" + QByteArray::number(objectAt).rightJustified(10, '0') +
               " 00000 n \n";
    // /Prev leads readers to the older table for the objects that the new one does not list.
    // tableAt was taken before "xref" was appended, so startxref names that word's first byte.
    amended += "trailer\n<<\n/Size " + QByteArray::number(trailer->size + 1) + "\n/Root " +
               trailer->root + "\n/Info " + number + " 0 R\n/Prev " +
               QByteArray::number(trailer->crossReferences) + "\n>>\nstartxref\n" +
               QByteArray::number(tableAt) + "\n%%EOF\n";
    return amended;
}
