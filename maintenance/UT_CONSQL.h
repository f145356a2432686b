#pragma once
// "Consulta en SQL": the statement box, the result table as fixed-width text, the result line
// and the output choice; the navigation bar runs, cancels and closes.
#include "maintenance/ConsultaSql.h"

#include <QWidget>
#include <array>
#include <atomic>
#include <memory>

class QPlainTextEdit;
class QRadioButton;
class nButton;
class nFrame;
class nLabel;
class nNavigation;

class UT_CONSQL : public QWidget {
    Q_OBJECT
public:
    explicit UT_CONSQL(QWidget* parent = nullptr);

    std::array<QPlainTextEdit*, 2> RichTextBox1{};
    nLabel* Text1 = nullptr;
    nFrame* fraExportar = nullptr;
    std::array<QRadioButton*, 3> optExportar{};
    nButton* nButton1 = nullptr;
    nNavigation* nNavigation1 = nullptr;

    // Runs the statement in the box; the result as the body gave it.
    kv::maintenance::ConsultaSql::Resultado Generar();
    bool ejecutando() const { return m_ejecutando; }
    // The console's connection is being opened (from the window's first showing).
    bool abriendo() const { return m_abriendo; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void pulsado(int boton);
    void abreConsola();
    bool m_ejecutando = false;
    bool m_abriendo = false;
    bool m_cerrar = false;
    std::atomic<bool> m_cancelar{false};
    // The console and its own connection live as long as the window.
    std::unique_ptr<kv::maintenance::ConsultaSql> m_consulta;
};
