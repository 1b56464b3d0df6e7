/*
 * Builds the About panel's fixed box, with the product name, a version text made from the build's
 * version macros and a support link, and turns hovering and clicking on that link into signals.
 * The constructor creates the labels, hands them to layOut for placement and installs the panel as
 * event filter on both the box and the link. eventFilter then drives setLinkLook and emits
 * hoverText or mailWanted. The panel opens no mail itself: it only builds the mailto URL and
 * leaves it to whatever is connected to mailWanted.
 */
#include "aboutpanel.h"

#include "twips.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

QString AboutPanel::defaultSupportName()
{
    return QStringLiteral(TAMLO_SUPPORT_CONTACT_NAME);
}

QString AboutPanel::defaultSupportAddress()
{
    return QStringLiteral(TAMLO_SUPPORT_ADDRESS);
}

AboutPanel::AboutPanel(QWidget *parent, const QString &supportName, const QString &supportAddress)
    : QWidget(parent), m_address(supportAddress)
{
    setObjectName(QStringLiteral("picAbout"));
    // A frame, not a label: a label takes its size from its own text, never
    // from the texts laid out inside it, and would collapse to a strip.
    m_box = new QFrame(this);
    m_box->setObjectName(QStringLiteral("Label9"));
    m_box->setMouseTracking(true);
    m_box->setFrameShape(QFrame::StyledPanel);
    m_box->setAutoFillBackground(true);
    m_box->setBackgroundRole(QPalette::Window);
    auto *product = new QLabel(QStringLiteral("Tamlo"), m_box);
    product->setObjectName(QStringLiteral("lbl_About"));
    QFont bold = product->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    product->setFont(bold);
    product->setStyleSheet(QStringLiteral("background: white; padding: 6px"));
    auto *version = new QLabel(versionText(), m_box);
    version->setObjectName(QStringLiteral("lbl_Ver"));
    m_link = new QLabel(supportName, m_box);
    m_link->setObjectName(QStringLiteral("lbl_Mailto"));
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setMouseTracking(true);
    // Without an address there is nothing to mail: no link.
    m_link->setVisible(!m_address.isEmpty() && !supportName.isEmpty());
    layOut(product, version);
    // Both widgets are watched: the box's own mouse moves, seen because it tracks the mouse with
    // no button held, are what reset the link's look once the pointer leaves the link.
    m_box->installEventFilter(this);
    m_link->installEventFilter(this);
    // Starts the link in its plain look, black and not underlined; the link's stylesheet and
    // underline are set only through setLinkLook.
    setLinkLook(false);
}

// The box at its designed place and size; the name at its left, the version
// at its right and the support link at its foot.
void AboutPanel::layOut(QLabel *product, QLabel *version)
{
    // Every margin, spacing and minimum size below is given in twips and turned into pixels with
    // the widget's own logical DPI, horizontal values with the X resolution and vertical ones with
    // the Y resolution.
    const int dpiX = logicalDpiX();
    const int dpiY = logicalDpiY();
    auto *boxLayout = new QGridLayout(m_box);
    boxLayout->setContentsMargins(tamlo::ui::twipsToPixels(120, dpiX), tamlo::ui::twipsToPixels(105, dpiY),
                                  tamlo::ui::twipsToPixels(240, dpiX), tamlo::ui::twipsToPixels(120, dpiY));
    boxLayout->setHorizontalSpacing(tamlo::ui::twipsToPixels(240, dpiX));
    boxLayout->addWidget(product, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    boxLayout->addWidget(version, 0, 1, Qt::AlignRight | Qt::AlignTop);
    // Row 1 stays empty and takes all spare height, which pushes the link in row 2 down to the
    // box's foot while the name and version stay at the top.
    boxLayout->setRowStretch(1, 1);
    boxLayout->addWidget(m_link, 2, 1, Qt::AlignRight | Qt::AlignBottom);
    m_box->setMinimumSize(tamlo::ui::twipsToPixels(5895, dpiX), tamlo::ui::twipsToPixels(1905, dpiY));
    auto *layout = new QVBoxLayout(this);
    // The outer layout only offsets the box from the panel's top-left corner; the trailing stretch
    // takes the rest of the panel's height below the box.
    layout->setContentsMargins(tamlo::ui::twipsToPixels(840, dpiX), tamlo::ui::twipsToPixels(250, dpiY), 0, 0);
    layout->addWidget(m_box, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch(1);
}

QString AboutPanel::versionText()
{
    return QStringLiteral("Verze %1.%2 build %3").arg(TAMLO_VERSION_MAJOR).arg(TAMLO_VERSION_MINOR).arg(TAMLO_VERSION_PATCH);
}

QString AboutPanel::supportSubject()
{
    // The same three version parts as versionText, joined with dots after the product name; it
    // becomes the subject of the mailto URL.
    return QStringLiteral("Tamlo_%1.%2.%3").arg(TAMLO_VERSION_MAJOR).arg(TAMLO_VERSION_MINOR).arg(TAMLO_VERSION_PATCH);
}

void AboutPanel::setLinkLook(bool hovered)
{
    QFont font = m_link->font();
    // Hover underlines the link and turns it blue; the white background is kept in both states,
    // matching the product label's white.
    font.setUnderline(hovered);
    m_link->setFont(font);
    m_link->setStyleSheet(hovered ? QStringLiteral("color: rgb(0, 0, 255); background: white")
                                  : QStringLiteral("color: rgb(0, 0, 0); background: white"));
}

bool AboutPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Enter counts as a move, so the look changes as soon as the pointer enters, before any move
    // inside the widget.
    const bool moved = event->type() == QEvent::MouseMove || event->type() == QEvent::Enter;
    if (watched == m_link && moved) {
        setLinkLook(true);
        emit hoverText(m_address);
    } else if (watched == m_box && moved) {
        setLinkLook(false);
        emit hoverText(QString());
    } else if (watched == m_link && event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The address is the path and the subject the one query item: nothing else reaches the mail.
        QUrl mail;
        mail.setScheme(QStringLiteral("mailto"));
        mail.setPath(m_address);
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("subject"), supportSubject());
        mail.setQuery(query);
        emit mailWanted(mail);
    }
    // No event is swallowed here: the base filter decides, so the link and the box still get their
    // normal handling.
    return QWidget::eventFilter(watched, event);
}
