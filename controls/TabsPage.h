#pragma once
// Designer page that edits a tab strip's tabs one at a time: caption, caption number, frame name
// and width, with moving between tabs, inserting and removing.
#include "NewModule.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPushButton;
class nTabStrip;

class TRELMIC_EXPORT TabsPage : public QWidget {
    Q_OBJECT
public:
    explicit TabsPage(QWidget* parent = nullptr);

    void SelectionChanged(nTabStrip* strip); // edits this strip
    void ApplyChanges();
    bool Changed() const { return m_changed; }
    int current() const { return m_current; }

    QLineEdit *txtIndex, *txtCaption, *txtCaptionId, *txtFrame, *txtWidth;
    QPushButton *cmdPrev, *cmdNext, *cmdAdd, *cmdDelete;

private:
    void show_();
    void move(int step);
    void indexLeft();

    QPointer<nTabStrip> m_strip;
    int m_current = 0;
    bool m_loading = false;
    bool m_changed = false;
};
