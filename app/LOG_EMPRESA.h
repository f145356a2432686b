#pragma once
// The company wizard: adds a company to this workstation's menu (creating its database, or
// joining one another workstation made) or edits a menu entry.
#include "app/Empresas.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QStackedWidget;
class clsIni;

class LOG_EMPRESA : public QDialog {
    Q_OBJECT
public:
    // index 0 adds a company; above 0 edits that entry of the menu.
    LOG_EMPRESA(clsIni& menu, int index, QWidget* parent = nullptr);
    int indice() const { return m_index; }

protected:
    void accept() override;

private:
    void tipoCambiado();
    Empresas::Datos datos() const;

    clsIni& m_menu;
    int m_index;
    QLineEdit* m_nombre;
    QLineEdit* m_grupo;
    QComboBox* m_tipo;
    QStackedWidget* m_paginas;
    QLineEdit* m_archivo;
    QLineEdit* m_servidor;
    QLineEdit* m_base;
    QLineEdit* m_usuario;
    QLineEdit* m_clave;
    QComboBox* m_edicion = nullptr;
    QLineEdit* m_admin = nullptr;
    QLineEdit* m_adminClave = nullptr;
    QLineEdit* m_adminClave2 = nullptr;
};
