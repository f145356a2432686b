#pragma once
// The home page: the first entry of the window history, with the company and the user.
#include <QWidget>

class QLabel;
class QPushButton;

class frmInicio : public QWidget {
    Q_OBJECT
public:
    explicit frmInicio(QWidget* parent = nullptr);
    void Actualizar();
    QPushButton* cmdReparar = nullptr; // hidden: runs the database repair

private:
    QLabel* m_empresa;
    QLabel* m_usuario;
};
