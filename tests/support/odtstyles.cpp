/*
 * Collects ODF styles and resolves them into the properties that paragraphs and runs end up with.
 * read() is given each start element by a reader walking styles.xml or content.xml. It stores font
 * faces, the default paragraph style, named styles keyed by family and name in a common or
 * automatic table, page layouts and master pages; elements it does not handle make it return
 * false. paragraph() and span() later walk a style's parent chain from the farthest ancestor down,
 * applying properties over the defaults, so the nearest style wins. The first unreadable length,
 * unknown style or missing master page is kept as the error, and the value falls back to zero or
 * empty.
 */
#include "odtstyles.h"

#include <QRegularExpression>

namespace tamlo::test {

namespace {

// Makes the "prefix:name" keys that the apply functions look up, such as "fo:margin-left". An
// attribute in another namespace keeps its full URI as the prefix, so it matches none of those
// keys.
QString prefixed(const QXmlStreamAttribute &attribute)
{
    static const QHash<QString, QString> prefixes = {{odfns::Office, QStringLiteral("office")},
                                                     {odfns::Style, QStringLiteral("style")},
                                                     {odfns::Text, QStringLiteral("text")},
                                                     {odfns::Fo, QStringLiteral("fo")},
                                                     {odfns::Svg, QStringLiteral("svg")}};
    const QString uri = attribute.namespaceUri().toString();
    return prefixes.value(uri, uri) + QLatin1Char(':') + attribute.name().toString();
}

QHash<QString, QString> attributesOf(const QXmlStreamReader &xml)
{
    QHash<QString, QString> attributes;
    for (const QXmlStreamAttribute &attribute : xml.attributes())
        attributes.insert(prefixed(attribute), attribute.value().toString());
    return attributes;
}

QString styleAttribute(const QXmlStreamReader &xml, const QString &name)
{
    return xml.attributes().value(odfns::Style, name).toString();
}

bool isStyleElement(const QXmlStreamReader &xml, QLatin1String name)
{
    return xml.namespaceUri() == odfns::Style && xml.name() == name;
}

// The first family of a font-family list, unquoted.
QString firstFamily(const QString &families)
{
    QString family = families.section(QLatin1Char(','), 0, 0).trimmed();
    if (family.size() >= 2 && (family.front() == QLatin1Char('\'') || family.front() == QLatin1Char('"')) &&
        family.back() == family.front())
        family = family.mid(1, family.size() - 2);
    return family;
}

// Maps left and right to start and end, so each alignment has one spelling. Other values pass
// through unchanged.
QString alignment(const QString &value)
{
    if (value == QLatin1String("left"))
        return QStringLiteral("start");
    if (value == QLatin1String("right"))
        return QStringLiteral("end");
    return value;
}

// A numeric weight counts as bold from 600 up, so 700 is bold and 500 is not. Of the words, only
// "bold" counts.
bool isBold(const QString &weight)
{
    bool numeric = false;
    const int value = weight.toInt(&numeric);
    return numeric ? value >= 600 : weight == QLatin1String("bold");
}

} // namespace

// Accepts a signed decimal followed directly by a unit, with no blanks and no percent. For
// example, "12pt" gives 12 × 2.54 / 72 ≈ 0.423 cm and "1.5in" gives 3.81 cm. Anything else gives
// nothing.
std::optional<double> odfLengthCm(QStringView value)
{
    static const QRegularExpression pattern(QStringLiteral("^(-?(?:\\d+\\.?\\d*|\\.\\d+))(cm|mm|in|pt|pc)$"));
    static const QHash<QString, double> cmPerUnit = {{QStringLiteral("cm"), 1},
                                                     {QStringLiteral("mm"), 0.1},
                                                     {QStringLiteral("in"), 2.54},
                                                     {QStringLiteral("pt"), 2.54 / 72},
                                                     {QStringLiteral("pc"), 2.54 / 6}};
    const QRegularExpressionMatch match = pattern.match(value.toString());
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble() * cmPerUnit.value(match.captured(2));
}

// Only the first failure is recorded. An unreadable value becomes 0.
double OdtStyles::cm(const QString &value) const
{
    const std::optional<double> length = odfLengthCm(value);
    if (!length && m_error.isEmpty())
        m_error = QStringLiteral("unreadable length \"%1\"").arg(value);
    return length.value_or(0);
}

// Returns whether the element was one handled here. Every handled branch reads on to the element's
// end tag, so the caller's loop continues after it.
bool OdtStyles::read(QXmlStreamReader &xml, bool automatic)
{
    if (isStyleElement(xml, QLatin1String("font-face"))) {
        const QString family = xml.attributes().value(odfns::Svg, QStringLiteral("font-family")).toString();
        m_fontFamilies.insert(styleAttribute(xml, QStringLiteral("name")), firstFamily(family));
        xml.skipCurrentElement();
    } else if (isStyleElement(xml, QLatin1String("default-style"))) {
        // Only the paragraph family's default style is kept; the others are read just to get past
        // them.
        const bool paragraph = styleAttribute(xml, QStringLiteral("family")) == QLatin1String("paragraph");
        const OdtStyle style = readStyle(xml);
        if (paragraph)
            m_default = style;
    } else if (isStyleElement(xml, QLatin1String("style"))) {
        // Keys pair family and name, for example "paragraph/Heading", because the same name may be
        // used in different families. A later style with the same key replaces the earlier one.
        const QString key = styleAttribute(xml, QStringLiteral("family")) + QLatin1Char('/') +
                            styleAttribute(xml, QStringLiteral("name"));
        (automatic ? m_automatic : m_common).insert(key, readStyle(xml));
    } else if (isStyleElement(xml, QLatin1String("page-layout"))) {
        const QString name = styleAttribute(xml, QStringLiteral("name"));
        m_layouts.insert(name, readPageLayout(xml));
    } else if (isStyleElement(xml, QLatin1String("master-page"))) {
        const QString name = styleAttribute(xml, QStringLiteral("name"));
        // The first master page met is remembered as the last fallback for page().
        if (m_masters.isEmpty())
            m_firstMaster = name;
        m_masters.insert(name, styleAttribute(xml, QStringLiteral("page-layout-name")));
        xml.skipCurrentElement();
    } else {
        return false;
    }
    return true;
}

// If a style has several paragraph-properties or text-properties children, the last one of each
// kind wins, replacing the whole attribute map.
OdtStyle OdtStyles::readStyle(QXmlStreamReader &xml)
{
    OdtStyle style;
    style.parent = styleAttribute(xml, QStringLiteral("parent-style-name"));
    style.masterPage = styleAttribute(xml, QStringLiteral("master-page-name"));
    while (xml.readNextStartElement()) {
        if (isStyleElement(xml, QLatin1String("paragraph-properties"))) {
            style.paragraph = attributesOf(xml);
            style.tabStops = readParagraphProperties(xml);
        } else if (isStyleElement(xml, QLatin1String("text-properties"))) {
            style.text = attributesOf(xml);
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement();
        }
    }
    return style;
}

// nullopt means there is no tab-stops element, so the style keeps the inherited stops. An empty
// list means the style sets no stops.
std::optional<QList<OdtTabStop>> OdtStyles::readParagraphProperties(QXmlStreamReader &xml)
{
    std::optional<QList<OdtTabStop>> stops;
    while (xml.readNextStartElement()) {
        if (isStyleElement(xml, QLatin1String("tab-stops")))
            stops = readTabStops(xml);
        else
            xml.skipCurrentElement();
    }
    return stops;
}

QList<OdtTabStop> OdtStyles::readTabStops(QXmlStreamReader &xml)
{
    QList<OdtTabStop> stops;
    while (xml.readNextStartElement()) {
        if (isStyleElement(xml, QLatin1String("tab-stop"))) {
            OdtTabStop stop;
            stop.positionCm = cm(styleAttribute(xml, QStringLiteral("position")));
            stop.right = styleAttribute(xml, QStringLiteral("type")) == QLatin1String("right");
            const QString leaderText = styleAttribute(xml, QStringLiteral("leader-text"));
            const QString leaderStyle = styleAttribute(xml, QStringLiteral("leader-style"));
            // The leader text, when given, is what is drawn; otherwise the style's line.
            stop.dotLeader =
                leaderText.isEmpty() ? leaderStyle == QLatin1String("dotted") : leaderText == QLatin1String(".");
            stops.append(stop);
        }
        // Also runs after a tab-stop, whose attributes were read without consuming the element.
        xml.skipCurrentElement();
    }
    return stops;
}

OdtPageLayout OdtStyles::readPageLayout(QXmlStreamReader &xml)
{
    OdtPageLayout page;
    while (xml.readNextStartElement()) {
        if (!isStyleElement(xml, QLatin1String("page-layout-properties"))) {
            xml.skipCurrentElement();
            continue;
        }
        const QHash<QString, QString> a = attributesOf(xml);
        // fo:margin is the fallback for any side that is not given separately. With neither, the
        // side is 0.
        const QString margin = a.value(QStringLiteral("fo:margin"), QStringLiteral("0cm"));
        page.widthCm = cm(a.value(QStringLiteral("fo:page-width")));
        page.heightCm = cm(a.value(QStringLiteral("fo:page-height")));
        page.topCm = cm(a.value(QStringLiteral("fo:margin-top"), margin));
        page.bottomCm = cm(a.value(QStringLiteral("fo:margin-bottom"), margin));
        page.leftCm = cm(a.value(QStringLiteral("fo:margin-left"), margin));
        page.rightCm = cm(a.value(QStringLiteral("fo:margin-right"), margin));
        page.orientation = a.value(QStringLiteral("style:print-orientation"));
        while (xml.readNextStartElement()) {
            if (isStyleElement(xml, QLatin1String("columns"))) {
                page.columns = xml.attributes().value(odfns::Fo, QStringLiteral("column-count")).toInt();
                page.columnGapCm = cm(xml.attributes().value(odfns::Fo, QStringLiteral("column-gap")).toString());
            }
            xml.skipCurrentElement();
        }
    }
    return page;
}

// The named style and its ancestors, the farthest first. An automatic style's
// parent is always a common style.
QList<const OdtStyle *> OdtStyles::chain(const QString &family, const QString &name) const
{
    const auto find = [&family](const QHash<QString, OdtStyle> &styles, const QString &styleName) {
        const auto it = styles.constFind(family + QLatin1Char('/') + styleName);
        return it == styles.constEnd() ? nullptr : &*it;
    };
    QList<const OdtStyle *> styles;
    const OdtStyle *style = find(m_automatic, name);
    if (!style)
        style = find(m_common, name);
    // An empty name means no style and is not an error. An unknown name is recorded as missing.
    QString missing = name.isEmpty() || style ? QString() : name;
    // The 32-style cap stops a cycle of parent names from looping forever.
    while (style && styles.size() < 32) {
        styles.prepend(style);
        const QString parent = style->parent;
        // Parents are looked up among common styles only.
        style = parent.isEmpty() ? nullptr : find(m_common, parent);
        if (!parent.isEmpty() && !style)
            missing = parent;
    }
    if (!missing.isEmpty() && m_error.isEmpty())
        m_error = QStringLiteral("no %1 style \"%2\"").arg(family, missing);
    return styles;
}

// Starts from the default style's text and paragraph properties, then applies each style from the
// farthest ancestor to the named one. The nearest style therefore wins, including for masterPage.
ResolvedParagraph OdtStyles::paragraph(const QString &styleName) const
{
    ResolvedParagraph resolved;
    resolved.format = defaultFormat();
    applyParagraph(resolved, m_default);
    for (const OdtStyle *style : chain(QStringLiteral("paragraph"), styleName)) {
        applyParagraph(resolved, *style);
        applyText(resolved.format, *style);
        if (!style->masterPage.isEmpty())
            resolved.masterPage = style->masterPage;
    }
    return resolved;
}

// Starts from the enclosing look so that unset properties are inherited. A percentage size scales
// the outer size: 12 pt at 50% gives 6 pt.
OdtRun OdtStyles::span(const OdtRun &outer, const QString &styleName) const
{
    OdtRun run = outer;
    for (const OdtStyle *style : chain(QStringLiteral("text"), styleName))
        applyText(run, *style);
    return run;
}

OdtRun OdtStyles::defaultFormat() const
{
    OdtRun run;
    applyText(run, m_default);
    return run;
}

// An unknown master falls back to one named Standard, then to the first one read. An unknown
// layout name gives a default OdtPageLayout: zero sizes and one column.
OdtPageLayout OdtStyles::page(const QString &masterPage) const
{
    QString master = masterPage;
    if (!m_masters.contains(master))
        master = m_masters.contains(QStringLiteral("Standard")) ? QStringLiteral("Standard") : m_firstMaster;
    if (!m_masters.contains(master) && m_error.isEmpty())
        m_error = QStringLiteral("no master page");
    return m_layouts.value(m_masters.value(master));
}

// Only the properties this style sets are changed, so inherited values survive. fo:margin first
// sets the left indent and the top and bottom margins, and then any specific side overrides it.
void OdtStyles::applyParagraph(ResolvedParagraph &resolved, const OdtStyle &style) const
{
    OdtParagraph &p = resolved.paragraph;
    const QHash<QString, QString> &a = style.paragraph;
    const auto length = [&](const char *name, double &target) {
        if (a.contains(QLatin1String(name)))
            target = cm(a.value(QLatin1String(name)));
    };
    if (a.contains(QStringLiteral("fo:margin"))) {
        const double margin = cm(a.value(QStringLiteral("fo:margin")));
        p.leftIndentCm = p.marginTopCm = p.marginBottomCm = margin;
    }
    length("fo:margin-left", p.leftIndentCm);
    length("fo:text-indent", p.firstLineIndentCm);
    length("fo:margin-top", p.marginTopCm);
    length("fo:margin-bottom", p.marginBottomCm);
    if (a.contains(QStringLiteral("fo:text-align")))
        p.alignment = alignment(a.value(QStringLiteral("fo:text-align")));
    if (a.contains(QStringLiteral("fo:line-height")))
        p.lineHeight = a.value(QStringLiteral("fo:line-height"));
    if (a.contains(QStringLiteral("fo:break-before")))
        p.pageBreakBefore = a.value(QStringLiteral("fo:break-before")) == QLatin1String("page");
    if (a.contains(QStringLiteral("fo:keep-with-next")))
        p.keepWithNext = a.value(QStringLiteral("fo:keep-with-next")) == QLatin1String("always");
    if (a.contains(QStringLiteral("fo:keep-together")))
        p.keepTogether = a.value(QStringLiteral("fo:keep-together")) == QLatin1String("always");
    // Kept outside the paragraph: readParagraph hands it on as the next paragraph's page break.
    if (a.contains(QStringLiteral("fo:break-after")))
        resolved.breakAfter = a.value(QStringLiteral("fo:break-after")) == QLatin1String("page");
    if (style.tabStops)
        p.tabStops = *style.tabStops;
}

void OdtStyles::applyText(OdtRun &run, const OdtStyle &style) const
{
    const QHash<QString, QString> &a = style.text;
    // style:font-name names a font face read earlier and maps to that face's family, or to the
    // name itself if there is no such face. It takes precedence over fo:font-family.
    if (a.contains(QStringLiteral("style:font-name"))) {
        const QString name = a.value(QStringLiteral("style:font-name"));
        run.fontName = m_fontFamilies.value(name, name);
    } else if (a.contains(QStringLiteral("fo:font-family"))) {
        run.fontName = firstFamily(a.value(QStringLiteral("fo:font-family")));
    }
    // A percentage scales the size inherited so far. Any other value is a length converted to
    // points: "0.5cm" gives about 14.17 pt, and "12pt" stays 12.
    const QString size = a.value(QStringLiteral("fo:font-size"));
    if (size.endsWith(QLatin1Char('%')))
        run.sizePt *= QStringView(size).chopped(1).toDouble() / 100;
    else if (!size.isEmpty())
        run.sizePt = cm(size) * 72 / 2.54;
    if (a.contains(QStringLiteral("fo:font-weight")))
        run.bold = isBold(a.value(QStringLiteral("fo:font-weight")));
    if (a.contains(QStringLiteral("fo:font-style")))
        run.italic = a.value(QStringLiteral("fo:font-style")) != QLatin1String("normal");
    if (a.contains(QStringLiteral("style:text-underline-style")))
        run.underline = a.value(QStringLiteral("style:text-underline-style")) != QLatin1String("none");
    // A type of none removes the underline even when the underline style sets one.
    if (a.value(QStringLiteral("style:text-underline-type")) == QLatin1String("none"))
        run.underline = false;
}

} // namespace tamlo::test
