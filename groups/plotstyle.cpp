#include "groups/plotstyle.h"

#include <array>

namespace {

// A palette that stays apart for the colour-blind (Okabe and Ito), black last.
constexpr std::array<QRgb, 8> palette{0x0072B2, 0xD55E00, 0x009E73, 0xCC79A7,
                                      0xE69F00, 0x56B4E9, 0xF0E442, 0x000000};
constexpr std::array<Qt::PenStyle, 4> styles{Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                             Qt::DashDotLine};

} // namespace

QColor groupColour(std::size_t group)
{
    return QColor(palette[group % palette.size()]);
}

QPen groupPen(std::size_t group)
{
    QPen pen(groupColour(group), 2.0);
    pen.setStyle(styles[(group % 2 + 2 * (group / palette.size())) % styles.size()]);
    return pen;
}
