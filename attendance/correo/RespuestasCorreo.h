#pragma once
// Replies of the e-mail requests: composing and sending them from the company account, and the
// documents of the listing requests (employee list workbook, attendance, time for time and
// pre-payroll listings), each in its own work folder under "HorariosCambios" of the data folder.
#include <QDate>
#include <QString>
#include <QStringList>

namespace RespuestasCorreo {

// Sender display name and subject of every reply.
inline const QString kNombreRemitente = QStringLiteral("TORVEX - Control de asistencia");
inline const QString kAsunto = QStringLiteral("Respuesta automática sistema de Asistencia");

// The HTML paragraph forms of the reply bodies.
QString parrafo(const QString& texto);      // plain, followed by one blank
QString nota(const QString& texto);         // bold note
QString vacio();                            // "<p>&nbsp;</p>"

enum class Listado { Empleados, Asistencia, TiempoExtra, Prenomina };
QString cuerpoListado(Listado tipo);
// `desdeXls`: the attachment is the .xlsx made from the sender's .xls; the body says what it keeps.
QString cuerpoRespuesta(int actualizados, int observaciones, bool desdeXls = false);
QString cuerpoRechazo(const QString& direccion, const QString& copias, const QString& archivo);

// Sends one reply to `destinatario` (plus the copy list, or to the test address in test mode).
// Returns an empty text when sent, else the error, which is also logged; a box shows it only when
// `sinPantalla` is false.
QString enviarCorreo(const QString& destinatario, const QString& cuerpo, const QString& adjunto1 = {},
                     const QString& adjunto2 = {}, bool sinPantalla = true);
QString EnviarRespuesta(const QString& libro, const QString& destinatario, const QStringList& problemas,
                        int actualizados, int observaciones, bool sinPantalla = true, bool desdeXls = false);
// Builds "listado.xlsx" of the supervisor's employees (every active employee when `completo`) and
// sends it. Returns the error text of the send, or of the building ("" when sent).
QString enviarListado(long supervisor, const QString& destinatario, bool completo, bool sinPantalla = true);

// Listing documents; true with their paths when every file exists afterwards. `error` says why not.
bool enviarAsistencia(long supervisor, const QDate& desde, const QDate& hasta, QString& pdf, QString& error);
bool enviarTiempoExtra(long supervisor, const QDate& desde, const QDate& hasta, QString& pdf, QString& excel,
                       QString& error);
bool enviarPrenomina(long supervisor, const QDate& desde, const QDate& hasta, QString& pdf, QString& error);

// A new, empty work folder "HorariosCambios/<uuid>/" of the data folder (with the final slash).
QString nuevaCarpetaTrabajo();

} // namespace RespuestasCorreo
