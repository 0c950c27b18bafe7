#pragma once

#include <QString>

// How a leaf page of the main table is damaged in a database file.
enum class LeafDamage
{
    // The 200 bytes after the page's header turn to 0xFF: its cells all point past the page's
    // end, where SQLite finds whatever memory follows the page.
    Overwritten,
    // The page's first cell points at its last three bytes, made to read as a row of no
    // columns: what SQLite lists as a row of nothing unless it checks the page's cells.
    CellAtPageEnd,
};

// Damages the leaf page that holds the main table's rows about halfway through, in the file at
// path; its number, or 0 (after a test failure message) when it could not.
int damageMainTableLeaf(const QString &path, LeafDamage damage);
