#pragma once
// The canteen terminal: an employee presents a card or number when taking a meal; the screen
// picks the meal by the configured windows, raises that meal's counter on the day row and
// leaves a canteen audit row, both in one transaction. The same person twice in a row is refused.
#include <QDate>
#include <QDateTime>
#include "devices/terminales/PantallaTerminal.h"
#include <functional>


class QLabel;
class QLineEdit;
class QTimer;
class nRecordset;

namespace kv::devices {

class PRO_LECCOM : public PantallaTerminal {
    Q_OBJECT
public:
    explicit PRO_LECCOM(QWidget* parent = nullptr);
    ~PRO_LECCOM() override;

    // The meal (1 breakfast, 2 lunch, 3 dinner) whose window holds t; windows as HHMM pairs,
    // a start later than its end crosses midnight; 1 when none holds it.
    static int Comida(const QTime& t, const int ventanas[3][2]);
    // The seniority line of edition 2 ("Antigüedad 4 años 6 días"), reference date hoy.
    static QString CalculaAntiguedad(const QDate& alta, const QDate& antiguedad, const QDate& baja, const QDate& hoy);
    // Runs between reading the day row and writing it (another workstation, in tests).
    static void setAntesDeGrabar(std::function<void()> f);

    QLabel *lblNumTar, *slblEmpleado, *lblObs, *lblAnt, *slblMensaje, *sFoto;
    long m_ultimoEmpleado = 0;

protected:
    void closeEvent(QCloseEvent* e) override;
    void ReiniciaControles() override;
    void MsgError(const QString& text);

    // What the designed canteen screen changes: the settings reloaded per reading, the entry
    // decoded by its own modes, no terminal restriction, the panel once a number is known, a
    // check of the person (fingerprint), the refusal without an entry, the repeat message's
    // size, and the list of consumptions after a stored meal.
    virtual void alEmpezar() {}
    virtual bool leeEntrada(qlonglong n, long& emp, long& tarjeta, bool& porTarjeta);
    virtual bool restringeTerminal() const { return true; }
    virtual void alIdentificar() {}
    virtual bool verificaPersona(nRecordset&) { return true; }
    virtual void sinEntrada();
    virtual int puntosRepeticion() const { return 30; }
    virtual void alConsumir(long, const QDateTime&) {}
    void pasada() override;

private:
    void presentaFoto(long empleado);
};

} // namespace kv::devices
