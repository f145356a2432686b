#pragma once
// What an area adds to the program at start-up. Each area has one entry,
//
//   namespace kv::<area> { void registrar(kv::Registro& r); }   // <area>/Registro<Area>.h
//
// that declares the tables the area owns (each table in the lowest area that reads it), the
// look-up catalogues its text boxes and record bars name, and its program ids with menu, caption
// and visibility. The program calls every entry once, in the order of the areas' dependencies
// (app/Arranque); tests call the same entries. A new window is registered in its own area only.
#include "core/Schema.h"
#include "core/mEngine.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace kv {

// The toolbar menus, in the order the main window shows them.
namespace menu {
inline const QString Catalogos = QStringLiteral("Catálogos");
inline const QString Variables = QStringLiteral("Variables");
inline const QString Procesos = QStringLiteral("Procesos");
inline const QString Relojes = QStringLiteral("Relojes");
inline const QString Utilerias = QStringLiteral("Utilerías");
inline const QString Reportes = QStringLiteral("Reportes");
inline const QString Comedor = QStringLiteral("Comedor");
const QStringList& Orden();

// Where the main menu offers a window, as messages name it ("menu >> caption").
namespace ruta {
inline const QString IndicacionesPeriodo = QStringLiteral("Procesos >> Indicaciones del período actual");
inline const QString EmpresasNomina = QStringLiteral("Catálogos >> Catálogo de empresas");
inline const QString EmpresasKiosko = QStringLiteral("Variables >> Catálogo de empresas Kiosko Web");
inline const QString CentrosCosto = QStringLiteral("Catálogos >> Catálogo de centros de costo departamento");
inline const QString Puestos = QStringLiteral("Catálogos >> Catálogo de puestos");
inline const QString Agrupadores = QStringLiteral("Catálogos >> Catálogo de agrupadores");
inline const QString ReglasPrenomina = QStringLiteral("Catálogos >> Catálogo de reglas de prenómina");
inline const QString BloqueoRetardos = QStringLiteral("Relojes >> Bloqueo de retardos");
inline const QString FormatosImpresion = QStringLiteral("Utilerías >> Diseño de formatos de impresión");
inline const QString ParametrosSistema = QStringLiteral("Variables >> Parámetros del sistema");
// Every path above.
const QStringList& Todas();
} // namespace ruta
} // namespace menu

class Registro {
public:
    explicit Registro(schema::Catalogue& tablas = schema::catalogue()) : m_tablas(tablas) {}

    schema::Catalogue& tablas() { return m_tablas; }

    // A look-up catalogue, "name,table|key,width|description,width[|column,width...]": it goes
    // to the controls' catalogue registry at once (and again to each connection control).
    void catalogo(const QString& definicion);

    // A program id. With a menu it is offered on the toolbar under that menu with its caption,
    // when `visible` (if given) says so; without one it is opened by id only.
    void programa(const QString& id, mEngine::Creador crear, mEngine::Apertura apertura = mEngine::Ventana,
                  const QString& menu = QString(), const QString& titulo = QString(),
                  std::function<bool()> visible = {});
    void programa(const mEngine::Programa& p);
    // The program ids registered through this object, in order.
    const QStringList& programas() const { return m_programas; }

private:
    schema::Catalogue& m_tablas;
    QStringList m_programas;
};

// Every look-up definition registered so far, in registration order.
const QStringList& catalogosRegistrados();

} // namespace kv
