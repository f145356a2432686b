#pragma once
// Designer page that edits a grid's columns one at a time: key, header, width, alignment, bound
// field, edit type and the settings of that edit type, with moving between columns, inserting
// and removing. The fields that do not apply to the chosen edit type are hidden.
#include "NewModule.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class nGrid;

class TRELMIC_EXPORT Columnas : public QWidget {
    Q_OBJECT
public:
    explicit Columnas(QWidget* parent = nullptr);

    void SelectionChanged(nGrid* grid); // edits this grid
    void ApplyChanges();
    bool Changed() const { return m_changed; }
    int current() const { return m_current; }

    QLineEdit *txtIndex, *txtKey, *txtHeader, *txtHeaderId, *txtWidth, *txtAdoCampo, *txtHelpStatus, *txtPassChar,
        *txtDefault, *txtMaxLength, *txtLista, *txtListData;
    QCheckBox *chkVisible, *chkEdit, *chkDefault, *chkInvertido, *chkMayusculas, *chkComas, *chkFixed, *chkNegativo,
        *chkShowCero, *chkPermiteCero;
    QComboBox *cmbAlign, *cmbEdit;
    QGroupBox *fraNumero, *fraLista;
    QPushButton *cmdPrev, *cmdNext, *cmdAdd, *cmdDelete;

private:
    void load();
    void markChanged();
    void editTypeChosen();
    void step(int delta);

    QPointer<nGrid> m_grid;
    int m_current = 0;
    bool m_loading = false;
    bool m_changed = false;
};
