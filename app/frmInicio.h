#pragma once
// The home page: the first entry of the window history, with the company, the user and where a
// clerk starts.
#include <QWidget>

class QLabel;
class QPushButton;

class frmInicio : public QWidget {
    Q_OBJECT
public:
    explicit frmInicio(QWidget* parent = nullptr);
    void Actualizar();
    // Where a clerk starts: the first menu entries of a pay period the user may open, and the
    // README's step-by-step guide.
    static QString PrimerosPasos();
    QPushButton* cmdReparar = nullptr; // hidden: runs the database repair

private:
    QLabel* m_empresa;
    QLabel* m_usuario;
    QLabel* m_primerosPasos;
};
