#pragma once
// "Cambio de rol por empleado.": asks the rotation an employee moves to.
#include <QDialog>

class nButton;
class nCheck;
class nLabel;
class nText;

class VAR_FROL : public QDialog {
    Q_OBJECT
public:
    explicit VAR_FROL(QWidget* parent = nullptr);

    // Shows the dialog with the employee's current rotation; true when accepted, with the chosen
    // rotation and whether it is stored in the employee file. Cancelling returns false and
    // leaves both outputs as they were.
    static bool Doit(qint16& rol, bool& grabar, qint16 rolActual, QWidget* parent = nullptr);

    nLabel* nLabel1;
    nText* nText2;
    nCheck* nCheck1;
    nButton* nButton1[2];

private:
    bool m_cancelado = true;
};
