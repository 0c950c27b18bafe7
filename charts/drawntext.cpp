/*
 * Finds out which characters a drawing really shows, so that a character named after a glyph can
 * be traced back to the one drawn. drawnTexts runs the drawing on a device whose paint engine only
 * records texts. DrawnCharacters then lists the fonts these texts are shown in and the glyph of
 * each drawn character in them, and drawnFor looks up a named character through that table.
 */
#include "charts/drawntext.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <QTextLayout>
#include <climits>
#include <optional>

namespace {

// A paint engine that keeps the texts it is asked to draw and draws nothing.
class TextRecordingEngine : public QPaintEngine
{
public:
    // Claiming every feature makes QPainter pass its calls on instead of emulating what an engine
    // lacks. The list is held by reference and must outlive the engine.
    explicit TextRecordingEngine(QList<DrawnText> &recorded)
        : QPaintEngine(AllFeatures), texts(recorded)
    {
    }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPath(const QPainterPath &) override {}
    // Overridden because the base class turns lines and some rectangles into polygons.
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF &, const QTextItem &item) override
    {
        texts.append({item.text(), item.font()});
    }
    Type type() const override { return User; }

private:
    QList<DrawnText> &texts;
};

// A device without pixels that reports the size and resolution given, so that the drawing lays out
// its texts as on the real target.
class TextRecordingDevice : public QPaintDevice
{
public:
    TextRecordingDevice(QSize deviceSize, int resolution, QList<DrawnText> &texts)
        : size(deviceSize), dpi(resolution), engine(texts)
    {
    }
    ~TextRecordingDevice() override = default;

    QPaintEngine *paintEngine() const override { return &engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return size.width();
        case PdmHeight:
            return size.height();
        case PdmWidthMM:
            // 480 pixels at 96 dpi are 127 mm.
            return qRound(size.width() * 25.4 / dpi);
        case PdmHeightMM:
            return qRound(size.height() * 25.4 / dpi);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize size;
    int dpi;
    // Mutable because paintEngine is const but returns a pointer through which the painter changes
    // the engine.
    mutable TextRecordingEngine engine;
};

// The fonts a text is shown in: its own and those that stand in for its missing characters.
QList<QRawFont> fontsShowing(const DrawnText &drawn)
{
    // Only a layout shows which substitute fonts Qt picks; its glyph runs cover just the text
    // placed on a line.
    QTextLayout layout(drawn.text, drawn.font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<QRawFont> fonts;
    for (const QGlyphRun &run : layout.glyphRuns())
        if (run.rawFont().isValid() && !fonts.contains(run.rawFont()))
            fonts.append(run.rawFont());
    return fonts;
}

std::optional<quint32> glyphOf(const QRawFont &font, QChar character)
{
    // Half of a surrogate pair is no character by itself and has no glyph to look up.
    if (character.isSurrogate() || !font.supportsCharacter(character))
        return std::nullopt;
    const QList<quint32> glyphs = font.glyphIndexesForString(QString(character));
    // Glyph 0 is the font's sign for a missing character; counting it would make unrelated
    // characters look alike.
    if (glyphs.size() != 1 || glyphs.front() == 0)
        return std::nullopt;
    return glyphs.front();
}

} // namespace

QList<DrawnText> drawnTexts(const std::function<void(QPainter &)> &draw, QSize size, int dpi)
{
    QList<DrawnText> texts;
    TextRecordingDevice device(size, dpi, texts);
    QPainter painter(&device);
    draw(painter);
    painter.end();
    return texts;
}

DrawnCharacters::DrawnCharacters(const QList<DrawnText> &texts)
{
    for (const DrawnText &text : texts) {
        for (const QRawFont &font : fontsShowing(text))
            if (!fonts.contains(font))
                fonts.append(font);
        for (const QChar character : text.text)
            if (!drawn.contains(character))
                drawn.append(character);
    }
    // Entries refer to fonts by index, so the list of fonts must keep its order from here on.
    for (qsizetype f = 0; f < fonts.size(); ++f)
        for (const QChar character : drawn)
            if (const std::optional<quint32> glyph = glyphOf(fonts[f], character))
                characters.append({f, *glyph, character});
}

QChar DrawnCharacters::drawnFor(QChar named) const
{
    // Comes first so that a drawn character is kept even if another drawn one shares its glyph.
    if (drawn.contains(named))
        return named;
    std::optional<QChar> found;
    for (qsizetype f = 0; f < fonts.size(); ++f) {
        const std::optional<quint32> glyph = glyphOf(fonts[f], named);
        if (!glyph)
            continue;
        for (const FontCharacter &shown : characters) {
            if (shown.font != f || shown.glyph != *glyph)
                continue;
            // Two different drawn characters fit, so the name stays as it is. The same character
            // found again in another font is no conflict.
            if (found && *found != shown.character)
                return named;
            found = shown.character;
        }
    }
    return found.value_or(named);
}
