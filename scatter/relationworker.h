#pragma once

#include "scatter/scatterpoints.h"

#include <QObject>
#include <memory>
#include <optional>

class QThread;

// The fits of a listing's points and of the pinned listing's, worked out together.
struct RelationFits
{
    RelationFit current;
    std::optional<RelationFit> pinned;
};

// Works out the fits on a thread of its own, one request at a time. A request made while one
// runs waits, replacing any other waiting; a result is handed over only while no newer request
// waits, so the last one given is the last one received. The worker waits for the running
// request when it is destroyed.
class RelationWorker : public QObject
{
    Q_OBJECT

public:
    explicit RelationWorker(QObject *parent = nullptr);
    ~RelationWorker() override;

    // pinned may be null.
    void request(std::shared_ptr<const ScatterPoints> current,
                 std::shared_ptr<const ScatterPoints> pinned);
    bool busy() const { return running != nullptr; }

signals:
    void finished(const RelationFits &fits);
    // The fits needed more memory than there is.
    void outOfMemory();

private:
    struct Request
    {
        std::shared_ptr<const ScatterPoints> current;
        std::shared_ptr<const ScatterPoints> pinned;
    };
    void startWaiting();

    QThread *running = nullptr;
    std::optional<Request> waiting;
};

// The fits of the points, on the calling thread.
RelationFits relationFits(const ScatterPoints &current, const ScatterPoints *pinned);
