/*
 * Damages one leaf page of the main table straight in a SQLite file's bytes. SQLite is asked only
 * for the table's root page; from there the raw bytes are walked down to a leaf, changed in memory
 * and written back whole. Page number 0 stands for failure throughout.
 */
#include "damagedpage.h"

#include "records/maintable.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

constexpr char interiorTablePage = 0x05;
constexpr char leafTablePage = 0x0d;

int rootPageOfMainTable(const QString &path)
{
    const QString connection = QStringLiteral("leaf damage");
    int root = 0;
    {
        // The inner block destroys db and query before removeDatabase(), which must not run while
        // the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        QSqlQuery query(db);
        if (db.open() &&
            query.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE "
                                      "type = 'table' AND name = '%1'")
                           .arg(mainTableName())) &&
            query.next())
            root = query.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(connection);
    return root;
}

int pageSize(const QByteArray &file)
{
    const int size = (uchar(file[16]) << 8) | uchar(file[17]);
    // Two bytes cannot hold 65536, so the format stores it as 1; bytes 0x10 0x00 give 4096.
    return size == 1 ? 65536 : size;
}

quint32 bigEndian(const QByteArray &file, qsizetype at, int bytes)
{
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | uchar(file[at + i]);
    return value;
}

// Where the page's b-tree header starts: past the file's header on the first page.
qsizetype pageHeader(const QByteArray &file, int page)
{
    return qsizetype(page - 1) * pageSize(file) + (page == 1 ? 100 : 0);
}

// Walks down from the root through each interior page's middle child.
int middleLeaf(const QByteArray &file, int page)
{
    // The depth limit ends the walk should child pointers form a loop.
    for (int depth = 0; depth < 20 && page > 0; ++depth) {
        const qsizetype header = pageHeader(file, page);
        if (header + 12 > file.size())
            return 0;
        if (file[header] == leafTablePage)
            return page;
        if (file[header] != interiorTablePage)
            return 0;
        const int cells = int(bigEndian(file, header + 3, 2));
        if (cells == 0) {
            page = int(bigEndian(file, header + 8, 4)); // the right-most child
            continue;
        }
        const qsizetype pageStart = qsizetype(page - 1) * pageSize(file);
        // Cell pointers are two bytes each, follow the 12-byte interior header and count from the
        // page's start, not from its header; of 5 cells, index 2 is taken.
        const qsizetype cell = pageStart + bigEndian(file, header + 12 + 2 * (cells / 2), 2);
        page = int(bigEndian(file, cell, 4)); // its left child
    }
    return 0;
}

} // namespace

int damageMainTableLeaf(const QString &path, LeafDamage damage)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        qWarning("cannot open %s", qPrintable(path));
        return 0;
    }
    QByteArray bytes = file.readAll();
    const int page = bytes.size() >= 100 ? middleLeaf(bytes, rootPageOfMainTable(path)) : 0;
    if (page == 0) {
        qWarning("no leaf page of the main table in %s", qPrintable(path));
        return 0;
    }
    const qsizetype header = pageHeader(bytes, page);
    const int size = pageSize(bytes);
    switch (damage) {
    case LeafDamage::Overwritten:
        // The header's 8 bytes stay, so the page still reads as a leaf with its old cell count.
        bytes.replace(header + 8, 200, QByteArray(200, '\xff'));
        break;
    case LeafDamage::CellAtPageEnd: {
        // A payload of one byte, a row ID of 1, and that byte: a record header of length 0,
        // so no columns.
        const qsizetype end = qsizetype(page) * size;
        bytes.replace(end - 3, 3, QByteArray("\x01\x01\x00", 3));
        // Counted from the page's start: 4096 - 3 = 4093 is 0x0FFD, stored as 0x0F, 0xFD.
        const int offset = size - 3;
        bytes[header + 8] = char(offset >> 8);
        bytes[header + 9] = char(offset & 0xff);
        break;
    }
    }
    if (!file.seek(0) || file.write(bytes) != bytes.size()) {
        qWarning("cannot write %s", qPrintable(path));
        return 0;
    }
    return page;
}
