/*
 * Runs a save as two halves, staging the new file and then replacing the target, with a
 * process-wide slot for a step run in between.
 */
#include "export/savefolder.h"

#include <utility>

namespace {

std::function<void()> &replaceHookStep()
{
    static std::function<void()> step;
    return step;
}

} // namespace

SaveReplaceHook::SaveReplaceHook(std::function<void()> step)
{
    // Only one step is held: a later hook overwrites it.
    replaceHookStep() = std::move(step);
}

SaveReplaceHook::~SaveReplaceHook()
{
    replaceHookStep() = {};
}

bool SaveFolder::save(const QString &name, const QString &keptFile,
                      const std::function<bool(QIODevice &)> &write) const
{
    const std::unique_ptr<StagedSave> staged = stage(name, keptFile, write);
    return staged && staged->replace();
}

void runSaveReplaceHook()
{
    if (replaceHookStep())
        replaceHookStep()();
}
