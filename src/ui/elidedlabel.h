#pragma once

#include <QLabel>

namespace tamlo::ui {

// A one-line label that gives way: it asks for its whole text's width, but
// where its layout has less room it shows the text cut with "…" and offers
// the whole text as its tooltip. A long name thus never widens its window.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(const QString &text = QString(), QWidget *parent = nullptr);
    explicit ElidedLabel(QWidget *parent) : ElidedLabel(QString(), parent) {}

    QSize minimumSizeHint() const override;
    // Whether the text is cut at the label's present width.
    bool isElided() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textArea() const;
};

} // namespace tamlo::ui
