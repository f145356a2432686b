#pragma once
// The program's message window for notices repeated over a run: the text, the check box
// "No volver a mostrar este mensaje" and an accept button. Modal.
#include <QDialog>

class nButton;
class nCheck;
class nLabel;

class UT_FORMAMENSAJE : public QDialog {
    Q_OBJECT
public:
    // Shows the (trimmed) text and returns whether the user ticked the check box. Without a
    // screen, or while a message-box answerer is set, the answerer of kv::MsgBox is asked instead
    // (flag kv::vbCasillaNoMostrar; kv::vbNoMostrar means ticked).
    static bool Doit(const QString& texto, QWidget* parent = nullptr);

    explicit UT_FORMAMENSAJE(const QString& texto, QWidget* parent = nullptr);
    void Command_Click();

    nLabel* mensaje() const { return m_mensaje; }
    nCheck* casilla() const { return m_casilla; }
    nButton* aceptar() const { return m_aceptar; }
    bool noMostrar() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    nLabel* m_mensaje;
    nCheck* m_casilla;
    nButton* m_aceptar;
};
