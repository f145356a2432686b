#pragma once
// The company list: enter, add, edit or delete a company of the menu. As a picker (the
// clock-reading mode) it offers entering and adding a company.
#include <QDialog>

class QListWidget;
class QCheckBox;
class clsIni;

class LOG_LOGIN : public QDialog {
    Q_OBJECT
public:
    LOG_LOGIN(clsIni& menu, bool picker, QWidget* parent = nullptr);
    // The chosen entry (1-based) once accepted.
    int seleccion() const { return m_sel; }
    void recargar();

private:
    void entrar();
    void agregar();
    void modificar();
    void eliminar();
    int actual() const;
    // The selected entry; when there is none, says why the command cannot run.
    int elegida() const;

    clsIni& m_menu;
    QListWidget* m_lista;
    QCheckBox* m_mantenimiento = nullptr;
    int m_sel = 0;
};

// Asks the user and password of the open company; accepted once the login succeeded.
class LOG_USUARIO : public QDialog {
    Q_OBJECT
public:
    using Validar = std::function<bool(int userId, const QString& password)>;
    LOG_USUARIO(Validar validar, QWidget* parent = nullptr);

protected:
    void accept() override;

private:
    Validar m_validar;
    class QComboBox* m_usuario;
    class QLineEdit* m_clave;
    int m_intentos = 0;
};
