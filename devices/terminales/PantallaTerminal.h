#pragma once
// The frame every terminal screen shares: the caption naming the terminal, the employee box
// whose Enter starts a pass, the clock and date labels with their second tick, the reset and
// focus timer, the photo file of an employee, the fingerprint reader and the end of the
// program when the screen closes in terminal mode. A screen builds its own labels and its pass.
#include <QDate>
#include <QDialog>
#include <memory>

class QColor;
class QLabel;
class QLineEdit;
class QRect;
class QTimer;
namespace kv {
class ILectorHuellas;
}

namespace kv::devices {

// A label of a terminal screen at its place, in its point size, with its text.
QLabel* etiquetaTerminal(QWidget* padre, const char* nombre, const QRect& r, int puntos = 12, const QString& texto = {});
// A label's text colour and, when puntos is given, its point size.
void colorTerminal(QLabel* l, const QColor& c, int puntos = 0);
// The caption of the screens: this workstation's terminal number, " - " and its name.
QString tituloTerminal();

class PantallaTerminal : public QDialog {
    Q_OBJECT
public:
    explicit PantallaTerminal(const QString& modulo, QWidget* parent = nullptr);
    ~PantallaTerminal() override;

    // The navigation engine's resize; the screen lays itself out.
    void resize(int, int) {}

    virtual void tmrSec_Timer();
    virtual void tmr3sec_Timer();

    // The photo file of an employee: the company's photo folder, the number and FOTO_FMT
    // (JPG when blank); empty when there is no such file.
    QString DirectorioFotografias(long empleado) const;

    // Fingerprints: the first active person whose right- or left-hand template matches a new
    // capture, 0 when none, -1 when the capture failed; the check of one employee's templates
    // (0 match, 2 no match, 1 no templates, 255 capture failed).
    long BuscaHuella();
    long BuscaHuellaSA();
    int VerificarHuellas(const QString& fird, const QString& firi);
    bool HaceMatch(const QString& almacenada, const QString& capturada);

    QLineEdit* stxtEmpleado;
    QLabel *slblHora, *slblHora2, *lblFecha, *lblFechaS;
    QTimer *tmrSec, *tmr3sec;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    virtual void pasada() = 0;
    virtual void ReiniciaControles() = 0;
    // Seconds after the last key before an idle screen is cleared.
    virtual int esperaInactiva() const { return 1; }
    // A new date was shown by the second tick (also the first tick after opening).
    virtual void cambioDeDia() {}
    // Starts the clock, the dates and both timers; the last step of a screen's opening.
    void iniciaMarco();
    // Opens the fingerprint reader when the entry mode uses fingerprints.
    void abreLector();
    bool capturarHuella(QString& capturada);
    void RegresaFoco();
    static int segundos();

    QString m_modulo, m_fotos;
    int m_ultimaTecla = 0, m_perdioFoco = 0;
    bool m_mostrado = false;
    QDate m_fechaActual;
    std::unique_ptr<kv::ILectorHuellas> m_lector;
    bool m_huellaLista = false;

private:
    long buscarEn(const QString& sql, const QString& clave);
};

} // namespace kv::devices
