#pragma once

#include <QWidget>

class QFrame;
class QLabel;

// The details pane's About panel: the product, its version and, when the
// build names one, a support address to mail.
class AboutPanel : public QWidget
{
    Q_OBJECT

public:
    // The support contact is the build's unless given.
    explicit AboutPanel(QWidget *parent = nullptr, const QString &supportName = defaultSupportName(),
                        const QString &supportAddress = defaultSupportAddress());

    static QString defaultSupportName();
    static QString defaultSupportAddress();

    static QString versionText();  // "Verze 0.1 build 0"
    static QString supportSubject(); // "Tamlo_0.1.0"

signals:
    // A text for the status bar, empty to clear it.
    void hoverText(const QString &text);
    void mailWanted(const QUrl &url);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOut(QLabel *product, QLabel *version);
    void setLinkLook(bool hovered);

    QFrame *m_box;
    QLabel *m_link;
    QString m_address;
};
