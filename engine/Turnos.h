#pragma once
// The shift record of [CATALOGO TURNOS] and the work of the shift catalogue window: weekday
// schedule texts "entry|exit|meal out|meal back", day hours, the second-tolerance text, saving,
// copying another shift's schedule, deleting (refused while the shift is in use) and the
// printed shift report.
#include <QDate>
#include <QString>
#include <QStringList>

class sPrinter;

namespace Turnos {

// The four pieces of a weekday text (missing pieces empty).
QStringList piezas(const QString& texto);
// A weekday text from its four pieces: always four pieces, empty ones included.
QString horario(const QString& entrada, const QString& salida, const QString& salidaComida, const QString& regresoComida);
// Hours of a weekday text with the shift's meal minutes, rounded to two decimals.
double horasDia(const QString& texto, int minComida);
// HorasxDia of seven weekday texts (Monday first): "8,8,8,8,8,5,0".
QString horasxDia(const QStringList& dias, int minComida);
// Entry n (0 = Monday) of a HorasxDia or HorasPago text; a missing entry reads as 0.
double horasEntrada(const QString& texto, int n);
// An entry of HorasPago as stored and shown: up to four decimals, as its editor takes them
// ("7.3333", "7.25", "8").
QString horasPagoTexto(double horas);
// A field printed as "0#:##" ("0800" -> "08:00"); an empty field stays empty.
QString formatoHora(const QString& pieza);
// A stored time as an hour box takes it ("800", "0800" and "8:00" give "0800"); empty when the
// text is empty or no hour of the day.
QString horaEditable(const QString& pieza);
// The four pieces of a weekday as its hour boxes take them: also empty where a pair reads 0 and
// 0, which the evaluation reads as no schedule or no meal.
QStringList horasEditables(const QStringList& piezas);

struct ToleranciaSegunda {
    int minutos = 0;
    int veces = 0;
    bool ignoraComida = false;
    bool incompletoInvalidas = false;
    bool sinRecuperacion = false;
    QString texto() const;
};
// Reads the text by the rules for older rows with fewer fields.
ToleranciaSegunda leeToleranciaSegunda(const QString& texto);

// Whether a meal time typed in the weekday grid fits the day (times "HHMM"; an exit not later
// than the entry lies on the next day). For the meal return pass the meal exit as well.
bool comidaValida(const QString& entrada, const QString& salida, const QString& valor, bool esRegreso,
                  const QString& salidaComida = QString());

struct Turno {
    int clave = 0;
    QString nombre;
    int tolerancia = 0, toleranciaComida = 0;
    QStringList dias = QStringList(7, QStringLiteral("|||"));
    double topeExtras = 0;
    QString horasPago; // empty: every weekday pays its hours
    QString chkComida = QStringLiteral("N");
    bool retComida = false;
    int entradaDomLunes = 2;
    QString rangoDomLunes;
    int minComida = 0, turnoCambia = 0;
    bool ultimaChecada = false, retardoAnticipado = false, retardoAnticipado2 = false;
    int retardoTolerancia = 0, retardoTolerancia2 = 0, retardoMayor = 0, tipoTurno = 1;
    QString toleranciaSegunda = QStringLiteral("0|0|0|0|0");
    QString opcDias;
    int entradaNextDay = 2, salidaNextDay = 2;
};

// Reads a shift; with corregir, a stored HorasxDia that disagrees with the weekday texts is
// recomputed and saved at once (corregido tells whether it was).
bool leer(int clave, Turno* t, bool corregir = false, bool* corregido = nullptr);
// The key proposed for a new shift: the highest plus one.
int claveNueva();
// Saves every column (insert or update by key), with HorasxDia recomputed and a 0 in HorasPago
// replaced by the day's hours; stamps Actualizacion and Usuario.
bool grabar(const Turno& t, int usuario);
// The catalogue window's save: an insert writes every column; an update writes only the columns
// named (all of them when none is named). Values as grabar computes them.
bool grabarColumnas(const Turno& t, int usuario, bool inserta, const QStringList& soloColumnas);
// Overwrites the seven weekday texts of one shift with another's and recomputes its hours.
bool copiarHorario(int de, int a, int usuario);
// Whether a shift is still used (employees, optional shift of other shifts, rotations), with
// the Spanish reason.
bool enUso(int clave, QString* motivo = nullptr);
// Deletes a shift unless it is used; the refusal is shown as a warning.
bool borrar(int clave);

// "Reporte de Turnos al ..." through the printing component.
void reporte(sPrinter& p, const QDate& hoy = QDate::currentDate());

} // namespace Turnos
