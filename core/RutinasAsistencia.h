#pragma once
// Shared routines of the attendance program: settings rows, text, number and date formats,
// employee look-ups and text files. Split by theme over RutinasAsistencia*.cpp.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

class QFile;

namespace RutinasAsistencia {

// ---- Settings (RutinasAsistenciaRegistro.cpp) ----
// Arguments go (key, user) everywhere; user 0 holds the company-wide values.
// VALOR of the REGISTRO row (user, key); a null VALOR reads "", a missing row one blank " ".
QString RegisterGet(const QString& key, long user = 0);
// Updates the row (user, key), inserting it when missing; the value is cut to 250 characters.
bool RegisterPut(const QString& key, const QString& value, long user = 0);
// Long text of [Registros MEMO] under the key; "" when missing.
QString RegisterGetMEMO(const QString& key);
bool RegisterPutMEMO(const QString& key, const QString& text);
// Runs a statement on the company connection up to 11 times while it fails, reporting nothing;
// after the 11th failure sets fallo. The rows affected (0 when it failed).
long ForzarGrabado(const QString& sql, bool& fallo);
// The same runs for callers that want the failure reported: when all 11 fail, the error goes to
// the reporter (its retry answer starts the runs again) and the result is -1.
long ForzarGrabado(const QString& sql);

// ---- Dates (RutinasAsistenciaTexto.cpp) ----
int DiaSemana(const QDate& d);          // Monday 1 .. Sunday 7
QString dia2Str(int weekday);           // "Lunes" .. "Domingo"
// Style 1 "Ene", 2 "Enero", 3 "ENERO", other styles the name padded to 10 characters.
QString Mes2Str(int month, int style = 2);
// Style 0 and 9 "05/01/2026", 1 "05", 2 "01", 3 "ENE", 4 "Enero", 5 "26", 6 "2026", 7 "DDMMYY" (six
// blanks for the zero date), 8 "05/01/26", 10 and 11 "5 de Enero del 2026", 12 "05-Ene-26", 13 "Lunes",
// 14 "Lu 05-Ene-26", 15 "2026/01/05", 16 "05/01", 17 "05/Enero/2026". A zero date gives "". Another
// style warns "FECHA NO IMPLEMENTADA n." and gives "".
QString Date2Str(const QDate& d, int style);
// Time of day as clocks, tickets and listings show it: "10:35:00 p. m." (Spanish, Mexico).
QString Hora2Str(const QTime& t);
int DiaUltimo(const QDate& d);          // days of the date's month
// Time of day of n \ 100 hours and n mod 100 minutes (n divided by 10 first when flag > 0);
// hours past 23 wrap to the next day.
QTime Int2Time(long n, int flag = 0);
// Hours between entry and exit (HHMM numbers, 0 = absent) less the meal.
double getHorasXDia(qint16 entrada, qint16 salidaComida, qint16 regresoComida, qint16 salida, qint16 minutosComida);
// "ddmmyy" (00-29 -> 2000s, 30-99 -> 1900s), a day or month out of range rolled into the
// neighbouring month or year ("300226" is 2 March 2026, six blanks 30 November 1999); the zero
// date for a text of another length.
QDate Str2Date6(const QString& text);
// Whether the text is exactly "ddmmyy" of a real date (what a user may type as one).
bool EsFecha6(const QString& text);
// Whole years from start to end (0 within one calendar year).
int YearsDiff(const QDate& start, const QDate& end);
// Months from one date to the other counted on month and day only (12 - m1 + m2 across a year
// end); the days left over go to days.
int MesesDiasDiff(const QDate& from, const QDate& to, int& days);
// Seniority at the reference date (today when zero): whole years, and since the last anniversary
// the months and days, or with months 99 on entry the days counted inclusively and months 0.
// A zero start leaves the outputs as they were.
void CalculaAntiguedad(const QDate& start, const QDate& reference, long& years, long& days, int& months);

// ---- Numbers and texts (RutinasAsistenciaTexto.cpp) ----
double FNredo0(double x); // Fix(x + 0.5003 * Sgn(x)): whole units, halves away from zero
double FNredo2(double x);
double FNredo1(double x); // Fix((x + 0.005003 * Sgn(x)) * 10) / 10
// The number with that many decimals and a leading zero, grouped in thousands when asked; zero
// with zeroMode 0 gives "".
QString FMTNUM(double value, int decimals, bool groupDigits = false, int zeroMode = 1);
QString PadL(const QVariant& value, int width);    // left-aligned, cut to width; Null -> blanks
QString PadR(const QVariant& value, int width);    // right-aligned, rightmost width; Null -> blanks
QString PadCero(const QVariant& value, int width); // zeros in front, rightmost width
int strCount(const QString& text, const QString& part); // occurrences, case-insensitive
double dval(const QString& text);                  // value of the number characters of the text
long lVal(const QString& text);                    // whole value of the leading number ("COM-3" -> 3)
QVariant NoNull(const QVariant& value);            // "" for Null
double dNoNull(const QVariant& value);             // 0 for Null
void SetMinimos(int& width, int& height, int minWidth, int minHeight);
// "Mat" "Ves" "Noc" (edition 31: "Diurno" "Mixto" "Nocturno"); "" for other types.
QString tipoTurno2Str(int tipo, int edicion);
QString tipoTurno2Str(int tipo);                   // edition of the open company
QString ESTADOS(int code);
QString TIPOCALLE(int code);
QString TIPOCASA(int code);
// Part n (from 1) of a text split at single blanks; "" outside.
QString GetCuenta(const QString& text, int n);
// Width of level n of the company's cost-centre format CCDP_FMTO; 0 outside its parts.
int GetCCDP_NIVELES(int level);
// Cost centre / department of a key text as the account box shows it ("01 02"), cut at the
// first blank of CCDP_FMTO.
long GetCCTO(const QString& key);
long GetDPTO(const QString& key);
// "Semanal", "Quincenal", "Mensual", "Decenal", "Especial" for payroll types 1 to 5.
QString NumPer2Str(int tipo);
// Upper case with every character outside "A".."Z" dropped.
QString EmpNombre2Str(const QString& text);
// A one-letter option as its trimmed capital reads ("c " is 'C'); 0 for any other text. Read
// without copying the text: settings and catalogue marks are asked on every day.
char Letra(const QString& text);
// A folder text with its trailing separator ("" for fewer than 2 characters); stored back.
QString ValidaRuta(QString& path);
// The program's OK box; "|" starts a new line.
void nMsgOk(const QString& title, const QString& text, int flag = 0);

// ---- Employees (RutinasAsistenciaEmpleados.cpp) ----
// NNOM of [Catalogo Empleados], else EmpNombre of [Catalogo Empleados Asistencia], "/" as blanks;
// "No existe" when in neither.
QString EmpleadoNombre(long employee);
// A stored name "PATERNO/MATERNO/NOMBRES" as people write it: its "/" as blanks.
QString NombreLegible(QString stored);
bool EmpleadoVigente(long employee);
bool EmpleadosxBorrarHuellas();
// "PATERNO/MATERNO/NOMBRES" split at the first two "/".
void DesglosaNombre(const QString& name, QString& paterno, QString& materno, QString& nombres);
// Photo folder (REGISTRO ERFOTOS, "$(AppPath)" standing for the program's data folder) with a
// trailing separator; "" when not set. A folder that cannot be reached is warned about and the
// setting cleared.
QString GetRutaFotos();
// The one photo file of an employee, for writing and for reading: folder + number + "." +
// FOTO_FMT ("JPG" when blank). A file already there whose extension differs only in case is
// that file, so a new photo replaces the one readers show. "" without a folder. Callers that
// handle many employees take the folder once and pass it.
QString RutaFoto(long employee, const QString& carpeta);
QString RutaFoto(long employee);
// The first payroll type (1..5) with a current period for the session user, else 0.
int NOMINAPROCESO_ACTUAL();
// Whether the session user may handle the employee (by its cost centre and department).
bool ValidaEmpleadoPorUsuario(long employee, bool flag = false);
// Whether the session user may handle a cost centre / department pair: always when the user is
// not restricted by cost centre; otherwise as the shared cost-centre cache marks it. A refusal
// with mostrarMensaje says so.
bool ValidaCCTOPorUsuario(long cc, long dep, bool mostrarMensaje = false);
// Supervisor check by an employee's three supervisors.
bool ValidaPermisosPorUsuario(long nsup1, long nsup2, long nsup3);
// True when [Catalogo Empleados Asistencia] has the employee.
bool ExisteEmpleado(long employee);
// NTERMINAL of [Catalogo Empleados] / EmpTerminal of [Catalogo Empleados Asistencia]; 0 when none.
long EmpleadoTerminalClave(long employee);
long EmpleadoTerminalClaveSoloAsistencia(long employee);
// Ter_Nombre of [CATALOGO TERMINALES] for a terminal number; "" when there is no such terminal.
QString TerminalNombre(long terminal);
// Highest period number of [HISTORICO DE PERIODOS] for the year and payroll type; 0 when none.
int getipNOMax(int anio, int tipo);
int getipNOMax2(int anio, int tipo);

// ---- Repeated notices (RutinasAsistenciaMensajes.cpp) ----
// A notice of a run: with modo 1 shows the text in the message window UT_FORMAMENSAJE and turns
// modo into 2 when the user ticks "No volver a mostrar este mensaje"; with modo 2 shows nothing.
// The caller keeps modo for the whole run, so one tick silences the rest. Always false.
bool SendErrMsg(const QString& text, int& modo);

// ---- Text files (RutinasAsistenciaArchivos.cpp) ----
// Opens a file on a new file number (closing the given number first when above 0): mode 0
// input, 1 output, 2 append, 3 and 4 byte-wise (4 writing). Offers to create a missing folder.
// On failure shows the reason (Retry / Cancel), sets fileNo to 0 and returns false. What it
// writes is its user's alone, except a file every station of the company writes (compartido):
// that one is made as its folder shares it, and an existing one keeps its mode.
bool FOpen(const QString& path, int& fileNo, int mode, const QString& caller, bool compartido = false);
QFile* FFile(int fileNo);   // the open file of a number, nullptr when none
void FClose(int& fileNo);   // closes it and sets the number to 0

} // namespace RutinasAsistencia
