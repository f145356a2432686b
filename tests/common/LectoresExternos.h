#pragma once
// Office files and PDFs read back by programs nobody here wrote (tools/deps.sh installs them
// from the distribution): openpyxl for workbooks (xlwt for old .xls), python-docx for Word documents, qpdf for PDFs.
// What the project's own readers find must match what these find.
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace kvtest {

// The distribution's interpreter: the readers are its packages, not a private environment's.
QString pythonDistribucion();

// A workbook as openpyxl reads it: {"sheets": [{"name", "cells": {"B2": {"v" (a formula's text),
// "fill" (ARGB of a solid fill), "border" [left, right, top, bottom styles], "f" (holds a formula),
// "result" and "r" (the stored value, as data_only=True reads it), "format" and "fmt" (number
// format), "font" [name, size], "bold", "align" [horizontal, vertical]}}, "merged": ["A1:C1", ...]}],
// "ns": {sheet part: {namespace of its <c> elements: count}}, "fullCalcOnLoad"}. Empty, with the
// reason in *error, when it cannot be read.
QJsonObject libroExterno(const QString& xlsx, QString* error = nullptr);
// One cell of the 0-based sheet of libroExterno's answer (empty when the reader has none).
QJsonObject celdaExterna(const QJsonObject& libro, int hoja, const QString& ref);
// True when every cell element of every sheet lies in the spreadsheet namespace.
bool celdasEnSuNamespace(const QJsonObject& libro, QString* detalle = nullptr);

// Reads the workbook with openpyxl and with the project's XlsxReader and expects (gtest) the same
// sheets and the same value in every cell, and every cell in the spreadsheet namespace; the
// openpyxl answer, for the caller's own checks of fills and borders.
QJsonObject libroComoElPropio(const QString& xlsx);

// A document as python-docx opens it: {"paragraphs": body paragraphs' texts as python-docx gives
// them, "texts": every paragraph's text (fields included), "tables": python-docx's rows of cell
// texts (null when it cannot lay a table out), "controls": each table's rows and cells with
// content controls and custom XML looked through, "controlIds": the ids of the content controls,
// "headers" and "footers": {part name ("/word/header1.xml"): its paragraphs' texts, fields included}}.
QJsonObject documentoExterno(const QString& docx, QString* error = nullptr);

// Writes a .docx with python-docx: a new document shaped by the given Python lines, which see it
// as `d` and may call campo(paragraph, name, simple) to end a paragraph with a merge field
// showing «name» (simple: a w:fldSimple; otherwise begin, code, separate, result and end runs).
// False, with the reason in *error, when it cannot.
bool escribeConPythonDocx(const QString& docx, const QString& lineas, QString* error = nullptr);

// Writes an .xlsx with openpyxl, as generators that do not calculate write workbooks: per sheet
// (its name, its cells) each cell's reference, value ("=..." a formula, written without a
// result) and number format. False, with the reason in *error, when it cannot.
struct CeldaOpenpyxl {
    QString ref;
    QVariant valor;
    QString formato;
};
bool escribeConOpenpyxl(const QString& xlsx, const QList<QPair<QString, QList<CeldaOpenpyxl>>>& hojas, QString* error = nullptr);
// The same cells written as an old .xls by xlwt, which stores every formula with an empty text
// for its result and nothing that shows the book was ever calculated.
bool escribeConXlwt(const QString& xls, const QList<QPair<QString, QList<CeldaOpenpyxl>>>& hojas, QString* error = nullptr);
// The same cells written as an old .xls by Perl's Spreadsheet::WriteExcel, which asks for every
// formula to be worked out on opening and keeps no result (a logical value goes in as TRUE() or
// FALSE(): it writes none).
bool escribeConWriteExcel(const QString& xls, const QList<QPair<QString, QList<CeldaOpenpyxl>>>& hojas, QString* error = nullptr);

// qpdf --check on the file: empty when the PDF is sound, otherwise what qpdf says.
QString qpdfRevisa(const QString& pdf);

} // namespace kvtest
