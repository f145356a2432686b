#pragma once
// The look-up list window: picks one row of a registered catalogue. A filter box narrows the
// list to the rows whose description holds every typed word; Enter or a double click accepts,
// Escape cancels. In the account mode it lists the codes of one level under a parent code.
//
// A caller sets the public fields, calls Execute (modal) and reads sClave / sNombre.
#include "nConnection.h"

#include <QDialog>
#include <QList>
#include <QVariant>

class QLineEdit;
class QLabel;
class QScrollBar;

class TRELMIC_EXPORT frmCuenta : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 11;
    static constexpr int kRowHeight = 17;

    explicit frmCuenta(QWidget* parent = nullptr);
    ~frmCuenta() override;

    int iCatalogo = 0;
    QString sRestriction;
    int iNivel = 1;
    QString sPadre;
    QString sFormat;
    QString sClave;
    QString sNombre;

    // Builds the query, reads the rows, shows the window modally; the chosen key or "".
    QString Execute(const QString& initial, bool accountMode, bool full);

    // ---- window-free parts (the window uses them; tests call them)
    // The statement Execute runs for the current fields.
    QString buildQuery(bool accountMode, bool full) const;
    // Reads the rows of the statement from the shared connection; false after a failure.
    bool loadRows(const QString& sql);
    // Narrows the list to the filter text.
    void applyFilter(const QString& text);
    // Header click on column 1 (key) or 2 (description).
    void headerClick(int column);
    void moveSelection(int delta);       // Up/Down (±1), Page Up/Down (±kRows)
    void accept() override;              // takes the selected row
    void reject() override;              // Escape: nothing chosen

    int listedCount() const { return int(m_index.size()); }
    int totalCount() const { return int(m_keys.size()); }
    int selected() const { return m_selected; }          // listed position from 1, 0 for none
    int scrollValue() const;
    bool scrollEnabled() const;
    QString keyAt(int position) const;                   // listed position from 1
    QString descriptionAt(int position) const;
    QString countText() const;
    int keyColumnWidth() const { return m_keyWidth; }
    int sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_sortAsc; }
    QLineEdit* filterBox() const { return m_filter; }
    // The block caret of the filter box: the character after the insertion point (or "N" at the
    // end) less 2 pixels wide.
    QRect caretRect() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    friend class frmCuentaList;
    void sortList();
    void updateScroll();
    void ensureVisible();
    void setCount(bool withWord);
    void listAll();
    void placeCaret();

    QLineEdit* m_filter = nullptr;
    QWidget* m_caret = nullptr;
    QWidget* m_header = nullptr;
    QWidget* m_list = nullptr;
    QScrollBar* m_scroll = nullptr;
    QLabel* m_count = nullptr;
    QList<QVariant> m_keys;      // rows read, 0-based
    QList<QString> m_descs;
    QList<int> m_index;          // listed position (0-based) -> row (0-based)
    int m_selected = 0;
    int m_sortColumn = 1;
    bool m_sortAsc = true;
    bool m_accountMode = false;
    int m_keyWidth = 60;
    QPoint m_dragFrom;
    bool m_dragging = false;
};
