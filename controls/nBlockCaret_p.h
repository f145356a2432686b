#pragma once
// The block caret of the library's edit boxes: the box draws no caret of its own (its style
// gives the text cursor no width) and a small child inverts the character under the caret.
#include <QPainter>
#include <QProxyStyle>
#include <QWidget>

class nNoCaretStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric m, const QStyleOption* o = nullptr, const QWidget* w = nullptr) const override
    {
        return m == PM_TextCursorWidth ? 0 : QProxyStyle::pixelMetric(m, o, w);
    }
};

class nBlockCaret : public QWidget {
public:
    // Takes over the caret of the box (a QLineEdit or similar); the style lives with the owner.
    nBlockCaret(QWidget* box, QObject* styleOwner) : QWidget(box)
    {
        auto* style = new nNoCaretStyle;
        style->setParent(styleOwner);
        box->setStyle(style);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }
    void place(const QRect& r)
    {
        setGeometry(r);
        show();
        raise();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setCompositionMode(QPainter::CompositionMode_Difference);
        p.fillRect(rect(), Qt::white);
    }
};
