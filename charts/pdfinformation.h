#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// A PDF's document information dictionary.
struct PdfInformation
{
    QString title;
    QString subject;
    QString creator;
    QString producer;
    QDateTime created;
};

// The PDF with an update appended after its end whose document information is information, as a
// PDF is amended: the bytes before stay as they are, and readers take the latest dictionary.
// Empty when the PDF has no trailer to amend (its Root, Size and startxref).
QByteArray withDocumentInformation(const QByteArray &pdf, const PdfInformation &information);
