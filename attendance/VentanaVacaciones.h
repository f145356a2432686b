#pragma once
// What the vacation windows (the capture, its balance-ledger edition and the roster periods)
// build and show alike: the employee header, the month calendar, the row-editor frame over the
// grid, the modification history grid and the import panel.
#include "attendance/CapturaVacaciones.h"
#include "core/ui/Constructor.h"

#include <functional>

class QDate;
class QLabel;
class QTableWidget;
class QVBoxLayout;
class QWidget;
class cAuditoria;
class nBarra;
class nButton;
class nFrame;
class nGrid;
class nLabel;
class nText;

namespace kv::attendance {

// The small month calendar of the vacation windows: a frame titled with the month and year, the
// weekday header, the day grid (filled with the current month when built) and the button that
// fills it again.
struct CalendarioVacaciones {
    nFrame* Frame1 = nullptr;
    QTableWidget* fg1 = nullptr;
    nButton* Command1 = nullptr;
};
CalendarioVacaciones creaCalendarioVacaciones(QWidget* padre);
// Shows the month of the day (the current month for an invalid one): its name and year as the
// title and its days under their weekdays, Sunday first and in bold.
void llenaCalendarioVacaciones(const CalendarioVacaciones& c, const QDate& dia);

// The employee header beside the photo: name, "BAJA", cost centre and department lines, and the
// hire and leave dates (read only).
struct CabezaVacaciones {
    QLabel* sFoto = nullptr;
    nLabel* nLabel3 = nullptr;
    nLabel* lbVigente = nullptr;
    nLabel* lblCtos = nullptr;
    nLabel* lblDepto = nullptr;
    nText* ntxtFA = nullptr;
    nText* ntxtFB = nullptr;
};
// The employee key typed or looked up in the employee catalogue.
nText* creaClaveEmpleado(ui::Constructor& b, QWidget* padre);
CabezaVacaciones creaCabezaVacaciones(ui::Constructor& b, QWidget* padre);
// The photo on the left, the lines on the right: the first line (key, name, ...), cost centre and
// department, the date line, then the further lines.
void ponCabezaVacaciones(QVBoxLayout* lay, const CabezaVacaciones& c, std::initializer_list<QWidget*> primera,
                         std::initializer_list<QWidget*> fechas, std::initializer_list<nLabel*> lineas);
// Name, "BAJA" and the two dates of the employee read (ok) or blank.
void muestraEmpleado(const CapturaVacaciones::Empleado& e, bool ok, nLabel* nombre, nLabel* baja, nText* fa, nText* fb);
// The cost centre and department lines and the photo as well.
void muestraCabeza(const CabezaVacaciones& c, const CapturaVacaciones::Empleado& e, bool ok, const QString& rutaFotos);
// Moves the record bar to the employee shown, so that its navigation starts from him; the flag
// tells the bar's read handler to ignore the move.
void sigueEmpleado(nBarra* barra, long emp, bool& sincronizando);
// The record bar of the vacation windows on the employee file: a record read loads the employee
// (`cargar`), unless the window is moving the bar itself (`sincronizando`); its save commits the
// row being edited (`commit`), as each committed row is saved at once; it never deletes; a new
// or other record sends the focus to the employee box; its print asks for the verification
// listing. The window gives the bar its table once it is ready to load an employee.
void conectaBarraVacaciones(QWidget* ventana, nBarra* barra, nGrid* g, nText* clave, const bool& sincronizando,
                            std::function<void(long)> cargar, std::function<bool()> commit);
// The verification listing of vacations, by program id.
void reporteVacaciones();
// The employee last shown by any vacation window, kept per user.
long ultimoEmpleadoVacaciones();
void recuerdaEmpleadoVacaciones(long emp);
// The date rules of the employee's current payroll period (of the current payroll without one).
CapturaVacaciones::Ajustes ajustesVacaciones(const CapturaVacaciones::Empleado& e, bool ok);

// The hidden frame "nFrame2" of row editors nText2_0.. that the grid moves over the edited row.
nFrame* creaEditoresRenglon(QWidget* padre, nText** editores, int cuantos);
// Places the two focus stops around the editors (x: right end of the last editor), hands the
// frame to the grid and runs commit/cancel when the focus reaches a stop during a row edit.
void cierraEditoresRenglon(QWidget* ventana, nGrid* g, nFrame* marco, nText* cancela, nText* commit, int x,
                           std::function<void()> alCommit, std::function<void()> alCancelar);

// The grid with the calendar to its right, then the modification line and the history grid.
void ponRejillasVacaciones(QVBoxLayout* lay, nGrid* g, const CalendarioVacaciones& calendario, int estirar, nLabel* usuarioMod,
                           nGrid* historia);
// Asks before a grid row is deleted; a refusal gives the focus back to the grid.
bool confirmaBorrado(nGrid* g);
// Ends a row edit without saving it.
void cancelaRenglon(nGrid* g, long& fila);
// Saves the vacation row being edited (fila, else the grid's current row): `graba` writes the
// edit over the vacation the row showed (null for the new row) and tells why it did not. A
// refusal is shown and the row edit stays open, the focus on `focoNueva` or, on a stored row,
// `focoGuardada`; once saved the edit ends, `recarga` fills the grid again and the grid has the
// focus.
using GrabaVacacion = std::function<bool(const CapturaVacaciones::Vacacion* anterior, QString& error)>;
bool grabaRenglon(nGrid* g, long& fila, const QList<CapturaVacaciones::Vacacion>& vacs, const GrabaVacacion& graba,
                  nText* focoNueva, nText* focoGuardada, const std::function<void()>& recarga);
// After a save: selects the row of the vacation starting on `fecha` and shows it (`mostrar`, the
// window's row selection: its history, the records the save wrote).
void seleccionaVacacion(nGrid* g, const QList<CapturaVacaciones::Vacacion>& vacs, const QDate& fecha,
                        const std::function<void(long)>& mostrar);
// The start date of the vacation selected in the grid; invalid when none is.
QDate vacacionSeleccionada(nGrid* g, const QList<CapturaVacaciones::Vacacion>& vacs);
// Deletes the vacation of grid row `fila` (row 1 is the first vacation) once the user agrees:
// `borra` deletes it and tells why it did not (shown, titled `titulo`); deleted, it leaves vacs.
using BorraVacacion = std::function<bool(const CapturaVacaciones::Vacacion& v, QString& error)>;
bool borraRenglon(nGrid* g, long fila, QList<CapturaVacaciones::Vacacion>& vacs, const BorraVacacion& borra,
                  const QString& titulo = QString());

// Blank for no date or the zero date.
QString fechaVacacion(const QDate& d);
// The history grid nGrid3 (read only) and its caption of the audit entries.
nGrid* creaHistoriaVacaciones(ui::Constructor& b, QWidget* padre);
QString textoMovimientoVacacion(int tipo);
// Marks a grid row of a vacation changed by a user: "M" when audited more than once, the user
// and the date of the change.
struct ColumnasAuditoria {
    int usuario, fechaMod, alta, marca;
};
void marcaModificacion(nGrid* g, long fila, const ColumnasAuditoria& cols, cAuditoria& aud, long emp,
                       const CapturaVacaciones::Vacacion& v);
// Fills the history of the vacation of a grid row (row 1 is the first vacation).
void llenaHistoriaVacaciones(nGrid* historia, nLabel* usuarioMod, nGrid* g, long fila, const ColumnasAuditoria& cols, long emp,
                             const QList<CapturaVacaciones::Vacacion>& vacs);

// The hidden panel with an .xlsx file and its "Importar" button.
nFrame* creaPanelImportar(ui::Constructor& b, QWidget* padre, const char* nombre, const char* caption, const char* nombreArchivo,
                          nText*& archivo, const char* nombreBoton, nButton*& boton);
// The file typed, after asking (empty when none is typed or the user declines).
QString archivoAImportar(nText* archivo, const QString& pregunta);
// Shows the outcome of a vacation import: notices, error, the duplicates printed; hides the panel.
void informaImportacion(const CapturaVacaciones::Importacion& r, nFrame* panel);
// The one closing message of a sheet import: "Proceso terminado, se importaron N registros.", the
// sheet rows stored (filas, when the import names them), the rows not imported (the first few and
// how many more) and what stopped the import, if anything; a book refused before anything was
// stored is told as such.
void cierreImportacion(int importados, const QStringList& noImportados, const QString& error, const QList<int>& filas = {});

} // namespace kv::attendance
