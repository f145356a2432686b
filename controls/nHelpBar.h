#pragma once
// The help and status strip along the bottom of the main window: the help text of the field
// that has the focus on the left and, with a record count, the count on the right.
#include "nConnection.h"

#include <QVariantMap>
#include <QWidget>

class TRELMIC_EXPORT nHelpBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int SimpleTextId READ SimpleTextId WRITE setSimpleTextId)
    Q_PROPERTY(QString SimpleText READ SimpleText WRITE setSimpleText)
    Q_PROPERTY(int Records READ Records WRITE setRecords)
public:
    explicit nHelpBar(QWidget* parent = nullptr);

    int SimpleTextId() const { return m_textId; }
    void setSimpleTextId(int v);
    QString SimpleText() const { return m_text; }
    void setSimpleText(const QString& v);
    int Records() const { return m_records; }
    void setRecords(int v);
    void Refresh() { update(); }

    void readProperties(const QVariantMap& bag);
    QVariantMap writeProperties() const;

    // ---- what the drawing shows
    int barHeight() const;                 // fixed by the library's style
    QString shownText() const;             // "|" as line breaks
    QString countText() const;             // " Registros" / " Regs."; empty below 0
    // left edge of the count area: 100 pixels from the right, further left for a count that
    // would not fit in them
    int separatorX() const;
    // colour of the line y of the old style's first run (0..height)
    QColor runColor(int w, bool second) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    int m_textId = 0;
    QString m_text;
    int m_records = -1;
};
