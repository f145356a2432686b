#pragma once
// The clock console: the clock list, the per-clock and general commands, the collection log and
// the automatic collection timer. In the clock-reading mode it is the program's only window.
#include "devices/cConsolaRelojes.h"

#include <QWidget>

class nGrid;
class nNavigation;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace kv::devices {

class VAR_RELOJES : public QWidget {
    Q_OBJECT
public:
    explicit VAR_RELOJES(QWidget* parent = nullptr);
    ~VAR_RELOJES() override;

    cConsolaRelojes& consola() { return m_consola; }
    void CargarRelojes();
    void Habilita(bool enable);
    void nComando_Click(int index);
    // In the clock-reading mode nobody has logged in: only collection (commands 9 and 13) runs.
    static bool ComandoPermitido(int index);
    // Double click on a clock row: its kind's configuration window; the list is reloaded unless
    // the window was cancelled.
    void nGrid_DblClick(int row);
    // Adds a clock: 0 ZK ("Bionet"), 1 HandPunch, 2 BioLite Net, 3 STA-2.
    void nAgregar_Click(int index);
    QList<QPushButton*> nAgregar;
    int filaActual() const { return m_row; }
    void seleccionar(int row);
    // Button 2 prints the clock catalogue, button 3 closes the window.
    void nNavigation1_Click(int button);
    nNavigation* nNavigation1;
    // The set-time dialog's offset in hours; false when cancelled (tests answer it).
    std::function<bool(double&)> pedirDesfase;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void aceptarProgramacion();
    // Opens the configuration window of a clock kind on a key (0 = new); false when the kind has
    // no window. cancel tells whether it was closed without saving.
    bool abrirConfiguracion(int tipo, quint8 clave, bool& cancel);
    cConsolaRelojes m_consola;
    nGrid* m_grid;
    QList<QPushButton*> m_comandos;
    QPlainTextEdit* m_rich1;
    QPlainTextEdit* m_rich2;
    QLabel* m_nLabel1;
    QLabel* m_label5;
    QLabel* m_estado;
    QCheckBox* m_check1;
    QCheckBox* m_check2;
    QCheckBox* m_check5;
    QCheckBox* m_check6;
    QCheckBox* m_mensajes;
    QRadioButton* m_horasFijas;
    QLineEdit* m_horas;
    QLineEdit* m_intervalo;
    QCheckBox* m_respaldar;
    QCheckBox* m_soloActual;
    QPushButton* m_iniciar;
    QPushButton* m_detener;
    QTimer* m_timer;
    int m_row = 0;
};

} // namespace kv::devices
