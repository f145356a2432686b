#pragma once
// The clock console: the clock list, the per-clock and general commands, the collection log and
// the automatic collection timer. In the clock-reading mode it is the program's only window.
#include "devices/cConsolaRelojes.h"

#include <QFrame>
#include <QProgressBar>

#include <QWidget>

class nButton;
class nCheck;
class nFrame;
class nGrid;
class nLabel;
class nNavigation;
class nTabStrip;
class nText;
class QCheckBox;
class QLabel;
class QPixmap;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class QVBoxLayout;
namespace ui {
class Constructor;
}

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

    // Automatic collection: the settings frame opened by its link label, the start and stop
    // buttons and the one-second timer.
    void nLabel4_Click();
    // The two option boxes act as one choice; the tab strip shows the chosen one's page.
    void nCheck4_Click(int index);
    // "Aceptar": stores the settings; with "Intervalos" and no interval it warns and stores nothing.
    void nButton1_Click();
    // 0 "Iniciar", 1 "Detener".
    void btnAccion_Click(int index);
    void TiempoAut_Timer();
    nLabel* nLabel4;
    nFrame* Frame1;
    nCheck* nCheck4[2];
    nTabStrip* nTabStrip2;
    nText* ntext1; // fixed times
    nText* nText2; // interval in seconds
    nCheck* nCheckRespaldarySincronizar;
    nCheck* nCheckSoloActual;
    nButton* nButton1;
    QPushButton* btnAccion[2];
    QLabel* Label5;
    // Title of the per-clock commands: names the selected clock, or asks for one.
    QLabel* Label3;
    nLabel* nLabel3; // current time of day
    // Status bar panel 4: the automatic mode's text and picture (1 on, 2 off, 0 none yet).
    QString panel4Texto() const;
    int panel4Imagen() const { return m_panel4Imagen; }
    QPixmap panel4Picture() const;
    // The status pictures: 1 automatic mode on, 2 off.
    static QPixmap ImageList1(int index);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The command groups, their options and the guide, added to the side column.
    void construirProcesos(QVBoxLayout* lado);
    // The automatic collection's settings frame (hidden until its link is clicked).
    nFrame* construirProgramacion(ui::Constructor& b);
    // The status bar and the template backup's status frame.
    void construirEstado();
    void limpiarPanel4();
    // After a command: the current row again, its buttons enabled by that row.
    void reseleccionar();
    // Opens the configuration window of a clock kind on a key (0 = new); false when the kind has
    // no window. cancel tells whether it was closed without saving.
    bool abrirConfiguracion(int tipo, quint8 clave, bool& cancel);
    cConsolaRelojes m_consola;
    nGrid* m_grid;
    QList<QPushButton*> m_comandos;
    QPlainTextEdit* m_rich1;
    QPlainTextEdit* m_rich2;
    QLabel* m_nLabel1;
    // The template backup's status frame: the label before the employee, the employee number
    // and the progress bar with its caption, painted from the console's ProgresoRespaldo.
    QFrame* m_marcoRespaldo;
    QLabel* m_etiquetaRespaldo;
    QLabel* m_empleadoRespaldo;
    QProgressBar* m_barraRespaldo;
    void pintaRespaldo(const cConsolaRelojes::ProgresoRespaldo& p);
    QStatusBar* m_status;
    QLabel* m_panel3;
    QLabel* m_panel4Picture;
    QLabel* m_panel4Texto;
    int m_panel4Imagen = 0;
    QCheckBox* m_check1;
    QCheckBox* m_check2;
    QCheckBox* m_check5;
    QCheckBox* m_check6;
    QCheckBox* m_mensajes;
    QTimer* m_timer;
    // The time of day shown, on a timer of its own: it goes on while a collection window is open
    // (the automatic mode's timer is stopped then, or busy in the collection it started).
    QTimer* m_timerHora;
    void muestraHora();
    int m_row = 0;
};

} // namespace kv::devices
