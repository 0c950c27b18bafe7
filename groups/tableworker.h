#pragma once

#include "groups/grouptable.h"

#include <QObject>
#include <atomic>
#include <memory>
#include <vector>

class QThread;

// Works out the groups' table on a thread of its own and hands it over in one step. A new start
// stops the run before it, whose table is never handed over; the destructor stops and waits.
class GroupTableWorker : public QObject
{
    Q_OBJECT

public:
    explicit GroupTableWorker(QObject *parent = nullptr);
    ~GroupTableWorker() override;
    GroupTableWorker(const GroupTableWorker &) = delete;
    GroupTableWorker &operator=(const GroupTableWorker &) = delete;

    void start(ListingGroups groups, double percentile);
    bool running() const { return current != nullptr; }

signals:
    void finished(const GroupTableLines &lines);
    void outOfMemory();

private:
    struct Run;
    void runEnded(Run *run);

    std::vector<std::unique_ptr<Run>> runs;
    Run *current = nullptr;
};
