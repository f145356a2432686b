#pragma once
// The engine's routines of the general module: punch-time encoding, work dates, holidays,
// day status texts, permit marks and active days. Times of day are seconds since midnight.
#include "core/RutinasAsistencia.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

class cHorario;
class nRecordset;
class tbCCtos;
class tbPuestos;

namespace RutinasAsistencia {

// Punch-time encoding of the day rows.
int Time2Int(const QTime& t, int d);
inline int Time2Int(const QDateTime& t, int d) { return Time2Int(t.time(), d); }
int IntBd2Int(int v);
// Seconds since midnight of a stored (f > 0) or HHMM value; 2400 gives a whole day.
int Int2Seg(int v, int f);
QString IntTime2str(int v);
double CalcularTiempo(const QDateTime& a, const QDateTime& b, int u);
inline double CalcularTiempo(const QTime& a, const QTime& b, int u)
{
    return CalcularTiempo(QDateTime(QDate(1899, 12, 30), a), QDateTime(QDate(1899, 12, 30), b), u);
}
// The stored form of a punch time: status digit 1, midnight stored as 11.
int codificaChecada(const QTime& t);

// Work date of an entry at t under a shift.
QDate DiaDeregistroEntrada(cHorario& h, int turno, const QDateTime& t);
QDate DiaDeregistroEntrada(int turno, const QDateTime& t);
// Entry date-time of a stored day row.
QDateTime entradaDelRegistro(cHorario& h, int turno, const QDate& regFch, const QDate& regFechaEnt, int regEntrada1);
// Work date of a punch for the terminal screens.
QDate ProcessDayNew(long emp, const QDateTime& t, int ccto, int depto, int puesto, int turnoNoUsado,
                    bool turnoEmpleado, int& turno);

// Holidays over a range: element 0 = the range start.
void LeerFestivos(std::vector<bool>& festivos, const QDate& ini, const QDate& fin, int& cuantos);
QDate ProcessDayComedor(long emp, const QDateTime& t, int ccto = 0, int depto = 0);
QDate ProcessDayIncidencia(long emp, const QDateTime& t, int ccto = 0, int depto = 0);

// Day status texts.
QString Estatus2(const nRecordset* rs, const QDate& fecha, bool descanso, bool sinRegistro, bool corto, bool festivo,
                 bool claveEnCorto, bool nombreEnCorto, int& tipoConcepto, bool noValidar);
int ClaveIncapacidad(long emp, const QDate& fecha, QString& comentario);
QString PermisoNombreCorto(long clave, long& tipo, bool nombreLargo);
QString MotivoHE(int clave);
QString HorasF(double horas);

// Permit marks.
void ActualizaMovimientosPermisos(QDate ini, QDate fin, int tipo, const QDate& finAnterior, long emp, bool& borrar);

// Active days from the employment history: element 0 = the range start.
void GetDiasMovimientos_IMSSAN(const QDate& ini, const QDate& fin, QString& movtos, std::vector<bool>& activos);
void GetDiasMovimientos_IMSS(const QDate& ini, const QDate& fin, QString& movtos, std::vector<bool>& activos,
                             bool flag = false);

} // namespace RutinasAsistencia
