/*
 * Builds a figure model from grouped values, as step curves or as box plots. The range over all
 * non-empty groups is found first; the curves share it as their x range, whereas the box branch
 * moves it to the y axis and returns early with an x axis of box positions. Groups without values
 * are left out, but the others keep the style number of their place in the list.
 */
#include "groups/groupfigure.h"

#include "figures/figurenames.h"
#include "groups/boxsummary.h"
#include "records/quantity.h"

#include <algorithm>

namespace {

int kindOf(int column)
{
    for (const QuantityRule &rule : quantityRules)
        if (rule.firstColumn == column || rule.secondColumn == column)
            return rule.kind;
    // A column that no rule names is given the velocity kind.
    return Quantity::Velocity;
}

} // namespace

FigureModel groupsFigure(const ListingGroups &groups, int valueColumn, bool boxPlots,
                         const FigureSettings &settings)
{
    FigureModel model;
    const QString quantity = QStringLiteral("%1 %2").arg(
        figureQuantityName(valueColumn, settings.language), figureUnit(kindOf(valueColumn)));
    model.title = quantity;
    bool any = false;
    for (const ListingGroup &group : groups.groups)
        if (!group.values.empty()) {
            // The ends are the extremes only because a group's values are ascending.
            const double low = group.values.front();
            const double high = group.values.back();
            model.xLower = any ? std::min(model.xLower, low) : low;
            model.xUpper = any ? std::max(model.xUpper, high) : high;
            any = true;
        }
    if (boxPlots) {
        model.yTitle = quantity;
        // The value range has to be copied before the x range is overwritten with box positions
        // below. With no values at all, the axis runs from 0 to 1.
        model.yLower = any ? model.xLower : 0;
        model.yUpper = any ? model.xUpper : 1;
        for (std::size_t g = 0; g < groups.groups.size(); ++g) {
            const ListingGroup &group = groups.groups[g];
            const std::optional<BoxSummary> box = boxSummary(group.values);
            if (!box)
                continue;
            // Positions close up over skipped groups while styles do not: group sizes 5, 0 and 7
            // give positions 1 and 2 with styles 0 and 2, and an x range of 0 to 3.
            model.boxes.push_back(
                FigureBox{figureLegendText(group.name, qint64(group.values.size())),
                          FigureLineStyle{0, false, int(g)}, double(model.boxes.size() + 1),
                          box->lowerWhisker, box->firstQuartile, box->median, box->thirdQuartile,
                          box->upperWhisker, box->outliers});
        }
        model.xLower = 0;
        model.xUpper = double(model.boxes.size()) + 1;
        return model;
    }
    model.xTitle = quantity;
    model.yTitle = figureCumulativeTitle(settings.language);
    model.percentAxis = true;
    model.yLower = 0;
    model.yUpper = 100;
    for (std::size_t g = 0; g < groups.groups.size(); ++g) {
        const ListingGroup &group = groups.groups[g];
        FigureSteps steps = empiricalSteps(group.values, model.xLower, model.xUpper);
        if (steps.x.empty())
            continue;
        steps.legend = figureLegendText(group.name, qint64(group.values.size()));
        steps.style.group = int(g);
        model.steps.push_back(std::move(steps));
    }
    return model;
}
