// makeicons DIR: draws the program's icons as 32x32 PNG files into DIR.
// Run by hand when an icon changes; the PNG files are kept in the project.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

using Draw = std::function<void(QPainter &)>;

// These are shared RGB colours, and several icons use the same one, so changing one colour changes
// every icon that names it.
const QColor Green(30, 150, 60);
const QColor Red(200, 40, 40);
const QColor Blue(40, 90, 180);
const QColor Brown(130, 90, 50);
const QColor Grey(90, 90, 90);
const QColor Gold(215, 165, 30);

// Round caps reach half the pen width past each end point: a width-6 line from 5 to 27 covers
// about 2 to 30 of the 32 pixels.
QPen pen(const QColor &colour, qreal width = 3)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void plus(QPainter &p, const QColor &c)
{
    p.setPen(pen(c, 6));
    p.drawLine(16, 5, 16, 27);
    p.drawLine(5, 16, 27, 16);
}

void cross(QPainter &p)
{
    p.setPen(pen(Red, 5));
    p.drawLine(7, 7, 25, 25);
    p.drawLine(25, 7, 7, 25);
}

// The gold body is drawn first and the grey tip second. They share the edge from 6,20 to 12,26, so
// the tip lies over the end of the body.
void pencil(QPainter &p)
{
    p.setPen(pen(Brown, 2));
    p.setBrush(Gold);
    QPolygonF body({{22, 4}, {28, 10}, {12, 26}, {6, 20}});
    p.drawPolygon(body);
    p.setBrush(Grey);
    p.drawPolygon(QPolygonF({{6, 20}, {12, 26}, {4, 28}}));
}

// One 14x12 pad sits low in the middle with four toes above it. The outer toes start lower (y 9)
// than the inner ones (y 4).
void paw(QPainter &p, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QRectF(9, 15, 14, 12));
    p.drawEllipse(QRectF(4, 9, 6, 7));
    p.drawEllipse(QRectF(10, 4, 6, 8));
    p.drawEllipse(QRectF(17, 4, 6, 8));
    p.drawEllipse(QRectF(23, 9, 6, 7));
}

void grid(QPainter &p)
{
    p.setPen(pen(Blue, 2));
    p.setBrush(QColor(230, 238, 250));
    p.drawRect(4, 6, 24, 20);
    p.drawLine(4, 12, 28, 12);
    p.drawLine(4, 19, 28, 19);
    p.drawLine(13, 6, 13, 26);
}

// A sheet with its top right corner cut off (20,3 to 26,9) and three text lines, the last one
// shorter. printed, notPrinted and arrowOut each draw on top of it.
void page(QPainter &p)
{
    p.setPen(pen(Grey, 2));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({{7, 3}, {20, 3}, {26, 9}, {26, 29}, {7, 29}}));
    p.drawLine(11, 14, 22, 14);
    p.drawLine(11, 19, 22, 19);
    p.drawLine(11, 24, 19, 24);
}

// A page ticked green: printed; a page with an empty box: not printed yet.
void printed(QPainter &p)
{
    page(p);
    p.setPen(pen(Green, 4));
    // The long stroke of the tick ends at x 29, past the page's right edge at 26.
    p.drawLine(12, 20, 17, 26);
    p.drawLine(17, 26, 29, 10);
}

void notPrinted(QPainter &p)
{
    page(p);
    p.setPen(pen(Red, 2));
    p.setBrush(Qt::white);
    // The white fill hides the ends of the page lines under the box, which reaches to 28,28.
    p.drawRect(QRectF(17, 17, 11, 11));
}

void arrowOut(QPainter &p)
{
    page(p);
    p.setPen(pen(Green, 4));
    p.drawLine(14, 18, 29, 18);
    p.drawLine(24, 13, 29, 18);
    p.drawLine(24, 23, 29, 18);
}

void gear(QPainter &p)
{
    p.setPen(pen(Grey, 5));
    // There are eight teeth at 45-degree steps, each a line from radius 8 to 13 around the centre.
    // save and restore undo the translate and rotate; without them, those would add up from tooth
    // to tooth.
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(16, 16);
        p.rotate(i * 45);
        p.drawLine(0, 8, 0, 13);
        p.restore();
    }
    p.setPen(pen(Grey, 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(16, 16), 8, 8);
}

void circleText(QPainter &p, const QColor &c, const QString &text)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setBold(true);
    // A pixel size keeps the glyph the same in each image whatever the DPI. The text is centred in
    // the same 28x28 square as the disc.
    font.setPixelSize(20);
    p.setFont(font);
    p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, text);
}

void ring(QPainter &p)
{
    p.setPen(pen(Green, 4));
    p.setBrush(QColor(220, 245, 220));
    p.drawEllipse(QRectF(4, 8, 24, 16));
}

void person(QPainter &p, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QRectF(11, 3, 10, 10));
    p.drawRoundedRect(QRectF(6, 15, 20, 14), 6, 6);
}

void coin(QPainter &p)
{
    p.setPen(pen(Brown, 2));
    p.setBrush(Gold);
    p.drawEllipse(QRectF(4, 4, 24, 24));
    p.setPen(Brown);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(14);
    p.setFont(font);
    p.drawText(QRectF(4, 4, 24, 24), Qt::AlignCenter, QStringLiteral("Kč"));
}

void star(QPainter &p, const QColor &c)
{
    QPolygonF shape;
    for (int i = 0; i < 10; ++i) {
        // The ten points alternate between radius 13 and 5.5. i = 0 sits at -90 degrees, the top
        // point 16,3, and each step adds 36 degrees.
        const qreal radius = i % 2 ? 5.5 : 13;
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        shape << QPointF(16 + radius * std::cos(angle), 16 + radius * std::sin(angle));
    }
    p.setPen(pen(c.darker(140), 1.5));
    p.setBrush(c);
    p.drawPolygon(shape);
}

void trophy(QPainter &p)
{
    p.setPen(pen(Brown, 2));
    p.setBrush(Gold);
    QPainterPath cup;
    // The cup runs along the rim from 9,5 to 23,5, curves down to 16,19 and back up. The stem (y
    // 19 to 24) and the base (y 24 to 28) are drawn below it.
    cup.moveTo(9, 5);
    cup.lineTo(23, 5);
    cup.cubicTo(23, 16, 20, 19, 16, 19);
    cup.cubicTo(12, 19, 9, 16, 9, 5);
    p.drawPath(cup);
    p.drawRect(13, 19, 6, 5);
    p.drawRect(9, 24, 14, 4);
}

void funnel(QPainter &p)
{
    p.setPen(pen(Blue, 2));
    p.setBrush(QColor(200, 220, 250));
    p.drawPolygon(QPolygonF({{4, 5}, {28, 5}, {18, 17}, {18, 27}, {14, 29}, {14, 17}}));
}

void palette(QPainter &p)
{
    p.setPen(pen(Brown, 2));
    p.setBrush(QColor(240, 220, 180));
    p.drawEllipse(QRectF(3, 5, 26, 22));
    p.setPen(Qt::NoPen);
    // dots and at are paired by index, so the loop's count of 4 must match both lengths.
    const QColor dots[] = {Red, Green, Blue, Gold};
    const QPointF at[] = {{10, 11}, {17, 9}, {23, 13}, {11, 19}};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(dots[i]);
        p.drawEllipse(at[i], 2.5, 2.5);
    }
}

void parents(QPainter &p)
{
    p.setPen(pen(Grey, 2));
    p.drawLine(9, 10, 16, 22);
    p.drawLine(23, 10, 16, 22);
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    p.drawEllipse(QPointF(9, 9), 5, 5);
    p.setBrush(Red);
    p.drawEllipse(QPointF(23, 9), 5, 5);
    p.setBrush(Brown);
    p.drawEllipse(QPointF(16, 24), 5, 5);
}

void folder(QPainter &p)
{
    p.setPen(pen(Brown, 2));
    p.setBrush(QColor(245, 215, 120));
    p.drawPolygon(QPolygonF({{3, 8}, {12, 8}, {15, 11}, {29, 11}, {29, 27}, {3, 27}}));
}

void tag(QPainter &p)
{
    p.setPen(pen(Blue, 2));
    p.setBrush(QColor(210, 225, 250));
    p.drawPolygon(QPolygonF({{4, 10}, {20, 10}, {28, 16}, {20, 22}, {4, 22}}));
    p.drawEllipse(QPointF(20, 16), 2, 2);
}

void eye(QPainter &p)
{
    p.setPen(pen(Grey, 2));
    p.setBrush(Qt::white);
    QPainterPath lid;
    lid.moveTo(3, 16);
    // Two curves, one with its control point above and one below, join 3,16 to 29,16 to form the
    // lid. The red slash is drawn last, so it crosses the whole eye.
    lid.quadTo(16, 3, 29, 16);
    lid.quadTo(16, 29, 3, 16);
    p.drawPath(lid);
    p.setBrush(Blue);
    p.drawEllipse(QPointF(16, 16), 5, 5);
    p.setPen(pen(Red, 3));
    p.drawLine(5, 27, 27, 5);
}

const QList<QPair<QString, Draw>> &icons()
{
    // The list is built once, on the first call. Each name becomes a file name, and some names
    // share a drawing, such as dog and node-dog.
    static const QList<QPair<QString, Draw>> all = {
        {"add", [](QPainter &p) { plus(p, Green); }},
        {"edit", pencil},
        {"delete", cross},
        {"tables", grid},
        {"export", arrowOut},
        {"document", page},
        {"settings", gear},
        {"help", [](QPainter &p) { circleText(p, Blue, QStringLiteral("?")); }},
        {"about", [](QPainter &p) { circleText(p, Green, QStringLiteral("i")); }},
        {"filter", funnel},
        {"ring", ring},
        {"dog", [](QPainter &p) { paw(p, Brown); }},
        {"breeds", [](QPainter &p) { paw(p, Blue); }},
        {"shows", trophy},
        {"competitions", [](QPainter &p) { star(p, Gold); }},
        {"exhibitors", [](QPainter &p) { person(p, Blue); }},
        {"payments", coin},
        {"awards", [](QPainter &p) { star(p, Red); }},
        {"parents", parents},
        {"colours", palette},
        {"hideunused", eye},
        {"node-root", folder},
        {"node-ring", ring},
        {"node-breed", [](QPainter &p) { paw(p, Grey); }},
        {"node-class", tag},
        {"node-dog", [](QPainter &p) { paw(p, Brown); }},
        {"printed", printed},
        {"notprinted", notPrinted},
    };
    return all;
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform lets this run with no display. QGuiApplication must exist before
    // fonts are used for the text icons.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // With no argument, the icons are written into the current directory.
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    for (const auto &[name, draw] : icons()) {
        QImage image(32, 32, QImage::Format_ARGB32);
        // The transparent fill keeps every pixel that is not painted see-through in the PNG.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
        painter.end();
        // The first failed save exits with 1, and any icons written before it stay on disk.
        if (!image.save(dir.filePath(name + QStringLiteral(".png"))))
            return 1;
    }
    return 0;
}
