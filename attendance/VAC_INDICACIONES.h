#pragma once
// The vacation-cycle year: a small modal dialog with the roster years, storing the chosen one in
// the company setting VACROLYEAR for every workstation.
#include <QDialog>

class nButton;
class nText;

class VAC_INDICACIONES : public QDialog {
    Q_OBJECT
public:
    explicit VAC_INDICACIONES(QWidget* parent = nullptr);

    nText* anios() const { return m_anios; }
    // Stores the chosen year and closes; a failed write keeps the dialog open.
    void nButton1_Click();

private:
    nText* m_anios;
    nButton* m_aceptar;
    nButton* m_salir;
    nButton* m_guia;
};
