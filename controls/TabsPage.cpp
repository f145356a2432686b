/*
 * Edits the tabs of an attached strip one at a time through text boxes. SelectionChanged attaches
 * the strip, show_ copies the tab at m_current into the boxes and ApplyChanges writes the boxes
 * back. Moving by arrow or by index first writes edits that are still pending, tracked in
 * m_changed. The strip is held by a QPointer, so the handlers do nothing before one is attached or
 * after it is destroyed.
 */
#include "TabsPage.h"
#include "nTabStrip.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TabsPage::TabsPage(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Tabs"));
    auto* g = new QGridLayout(this);
    auto field = [&](int row, const QString& label, QLineEdit*& edit) {
        g->addWidget(new QLabel(label, this), row, 0);
        edit = new QLineEdit(this);
        g->addWidget(edit, row, 1);
    };
    field(0, QStringLiteral("Indice:"), txtIndex);
    field(1, QStringLiteral("Caption:"), txtCaption);
    field(2, QStringLiteral("CaptionIngles:"), txtCaptionId);
    field(3, QStringLiteral("Frame:"), txtFrame);
    field(4, QStringLiteral("Width:"), txtWidth);
    cmdPrev = new QPushButton(QStringLiteral("◀"), this);
    cmdNext = new QPushButton(QStringLiteral("▶"), this);
    cmdAdd = new QPushButton(QStringLiteral("I&nsertar Tab"), this);
    cmdDelete = new QPushButton(QStringLiteral("&Quitar Tab"), this);
    g->addWidget(cmdPrev, 0, 2);
    g->addWidget(cmdNext, 0, 3);
    g->addWidget(cmdAdd, 5, 0);
    g->addWidget(cmdDelete, 5, 1);
    // The index box is left out: typing there picks a tab and edits nothing.
    for (QLineEdit* e : {txtCaption, txtCaptionId, txtFrame, txtWidth})
        connect(e, &QLineEdit::textChanged, this, [this] {
            // setText emits textChanged too, so without m_loading merely showing a tab would count
            // as an edit.
            if (!m_loading) m_changed = true;
        });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { move(-1); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { move(1); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] {
        if (!m_strip) return;
        // Pending edits belong to the tab shown, so they are written before m_current moves on.
        ApplyChanges();
        m_strip->AddTab(m_current);
        ++m_current;
        show_();
    });
    connect(cmdDelete, &QPushButton::clicked, this, [this] {
        if (!m_strip) return;
        m_strip->RemoveTab(m_current); // pending edits are dropped
        if (m_current >= m_strip->Tabs()) m_current = m_strip->Tabs() - 1;
        show_();
    });
    // editingFinished comes on Enter or when the focus leaves, so a half-typed number doesn't jump
    // to another tab.
    connect(txtIndex, &QLineEdit::editingFinished, this, &TabsPage::indexLeft);
}

void TabsPage::SelectionChanged(nTabStrip* strip)
{
    m_strip = strip;
    show_();
}

void TabsPage::show_()
{
    if (!m_strip) return;
    m_loading = true;
    // m_current starts at 0, while the strip's positions count from 1.
    if (m_current == 0) m_current = 1;
    txtIndex->setText(QString::number(m_current));
    txtCaption->setText(m_strip->Caption(m_current));
    txtCaptionId->setText(QString::number(m_strip->CaptionId(m_current)));
    txtFrame->setText(m_strip->Frame(m_current));
    txtWidth->setText(QString::number(m_strip->TabWidth(m_current)));
    m_loading = false;
}

void TabsPage::ApplyChanges()
{
    if (!m_strip) return;
    m_strip->setCaption(m_current, txtCaption->text());
    // lVal stops at the first point and skips other separators: "12.5" gives 12.
    m_strip->setCaptionId(m_current, NewModule::lVal(txtCaptionId->text()));
    m_strip->setFrame(m_current, txtFrame->text());
    m_strip->setTabWidth(m_current, NewModule::lVal(txtWidth->text()));
    m_changed = false;
}

void TabsPage::move(int step)
{
    if (!m_strip) return;
    const int to = m_current + step;
    // This test stands before the write, so an arrow pressed at either end leaves the edits
    // pending.
    if (to < 1 || to > m_strip->Tabs()) return;
    if (m_changed) ApplyChanges();
    m_current = to;
    show_();
}

void TabsPage::indexLeft()
{
    if (!m_strip) return;
    bool ok = false;
    const int v = txtIndex->text().trimmed().toInt(&ok);
    // With 4 tabs, "5" or "x" puts the old number back; 0 passes and show_ turns it into 1.
    if (!ok || v < 0 || v > m_strip->Tabs()) {
        txtIndex->setText(QString::number(m_current));
        return;
    }
    if (m_changed) ApplyChanges();
    m_current = v;
    show_();
}
