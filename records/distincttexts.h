#pragma once

#include <QSet>
#include <QStringList>

// Collects texts in the order of their first appearance, each once (exact comparison).
class DistinctTexts
{
public:
    // Texts that count as held from the start and are never added.
    explicit DistinctTexts(const QString &held) { seen.insert(held); }

    void add(const QString &text)
    {
        if (!seen.contains(text)) {
            seen.insert(text);
            texts.append(text);
        }
    }

    const QStringList &added() const { return texts; }

private:
    QSet<QString> seen;
    QStringList texts;
};
