#pragma once

class QString;

// A result table cell's text as a number, exactly as QString::toDouble() reads it; 0 when the
// text is not a number. Plain decimal text, as the table shows numbers, takes a fast path.
double cellNumber(const QString &text);
