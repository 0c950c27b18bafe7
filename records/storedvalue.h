#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QtGlobal>
#include <cstdint>

// A value as a cell of the main table stores it: SQLite's storage class and its value, texts as
// their bytes: those of a UTF-8 database as stored, those of a UTF-16 database as UTF-16 in the
// machine's byte order. Comparing a cell with it finds exactly the cells that
// hold this value, whatever the bytes are (a text that is not valid UTF-8 among them).
struct StoredValue
{
    enum class Type : std::uint8_t
    {
        Null,
        Integer,
        Real,
        Text,
        Blob,
        Utf16Text
    };
    Type type = Type::Null;
    qint64 integer = 0;
    double real = 0.0;
    QByteArray bytes; // Text, Blob and Utf16Text

    friend bool operator==(const StoredValue &a, const StoredValue &b)
    {
        return a.type == b.type && a.integer == b.integer && a.real == b.real && a.bytes == b.bytes;
    }
};

Q_DECLARE_METATYPE(StoredValue)
