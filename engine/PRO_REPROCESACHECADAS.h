#pragma once
// The punch reprocessing window. Opened from the menu it rebuilds the punch slots of the
// selected employees' day rows from a date on by replaying the raw punch log; opened through
// Doit it is a small dialog that only collects one employee's reprocessing values.
#include "core/Globales.h"

#include <QDate>
#include <QDialog>
#include <QTime>
#include <array>
#include <functional>

class nButton;
class nFrame;
class nCheck;
class nLabel;
class nText;
class QPlainTextEdit;
class QProgressBar;

class PRO_REPROCESACHECADAS : public QDialog {
    Q_OBJECT
public:
    explicit PRO_REPROCESACHECADAS(QWidget* parent = nullptr);

    // What the dialog mode hands back; blank dates come back as null dates and a blank hour as
    // 00:00.
    struct Valores {
        long empleado = 0;
        QDate desde, hasta;
        QTime hora{0, 0};
        int turno = 0;
        bool respetarAjustes = false;
        bool comedor = false;
    };
    // Shows the window as a dialog for the employee and the two dates; true when the user accepted.
    static bool Doit(Valores& v, QWidget* parent = nullptr);

    // Processing mode: the run from the start date.
    bool reprocesar(const QDate& inicio);
    // Accept (0) and close (1).
    void nButton1_Click(int index);

    // The file the log is saved to; empty = not saved. Replaceable where nobody can see a dialog.
    static std::function<QString(QWidget*)> elegirArchivoLog;

    // Controls, as the window's code and its tests reach them.
    nText* nText1 = nullptr;
    std::array<nText*, 6> nFiltro{};
    nCheck* nCheck1 = nullptr;
    nCheck* nCheck2 = nullptr;
    nCheck* nCheck5 = nullptr;
    nText* nText4 = nullptr;
    nText* nText2 = nullptr;
    std::array<nText*, 2> dtFecha{};
    nText* nText3 = nullptr;
    nText* nText5 = nullptr;
    nCheck* nCheck3 = nullptr;
    nCheck* nCheck4 = nullptr;
    std::array<nButton*, 2> nButton1{};
    QPlainTextEdit* RichTextBox1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    nFrame* marcoDialogo = nullptr;
    nFrame* marcoProceso = nullptr;
    Globales::LogBox& log() { return m_log; }
    bool ejecutando() const { return m_ejecutando; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void modoDialogo(const Valores& v);
    void leerDialogo(Valores& v) const;
    void guardarLog();

    Globales::LogBox m_log;
    nLabel* m_caption = nullptr;
    bool m_dialogo = false;
    bool m_cancelado = false;
    bool m_aceptado = false;
    bool m_ejecutando = false;
    bool m_detener = false;
};
