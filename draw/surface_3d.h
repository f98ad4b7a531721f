// CTovPlot3D: the 3D surface engine. It turns the zoomed part of a grid into
// a height-field mesh and draws it in perspective on any wxDC: as a wire
// frame, with hidden lines, as a surface grid coloured by height or as a
// smooth surface, with the grid's contour lines projected onto a floor below
// it, and with a frame box (axes, ticks, labels, walls, wall grid lines:
// box_3d.cpp). The style dialog's preview uses a fixed built-in object and
// the three coordinate axes as arrows.
//
// Mesh coordinates: column c, row r of the window is the vertex (c + 1,
// r + 1, height), heights running from 0.1 to zTop. The projection frame is
// the mesh centred on (m / 2, n / 2, 0) and scaled by the view's xy and z
// scales; the eye lies on the viewing axis at eyeDistance from that centre.
// Faces are ordered far to near by their distance from the eye, both taken
// in the projection frame (painter's algorithm, one sort per drawing).
//
// Undefined cells are gaps: left out of the height range, and no face or
// edge at them is drawn. In the surface-grid mode a face too small on the
// screen for its outline (cell_outline.h) shows its colour alone.
//
// Meshes with more faces (or edges) than a picture can show are rasterised
// into an image of the viewport and drawn in one piece: the same fills and
// outlines, without one device-context call per face.
#pragma once

#include <wx/pen.h>

#include <array>
#include <cstdint>
#include <vector>

#include "draw/view3d.h"

class wxDC;
class CTovCanvStyle;
class CTovSignal;

class CTovPlot3D {
 public:
  CTovPlot3D();
  CTovPlot3D(const CTovPlot3D&) = delete;
  CTovPlot3D& operator=(const CTovPlot3D&) = delete;

  // Builds, or keeps when the window is unchanged, the mesh of the world
  // window of the grid in block `block`'s listed signal; then the contour
  // overlay from the block's signal when that is a contour signal (also
  // for a kept mesh, when the block's signal is another one since).
  void BuildMesh(const CTovCanvStyle& style, int block);
  // The preview object of the style dialog (always drawn as a wire frame).
  void BuildDemo();
  // The overlay alone, from a contour signal (kind 32) of the block.
  void BuildContourOverlay(const CTovCanvStyle& style, int block);
  void Clear();

  void SetViewport(int16_t x, int16_t y, int16_t w, int16_t h);
  void SetView(const CTovView3D& view);
  void SetLogAxes(bool x, bool y, bool z, double lnBaseZ);
  void SetPixelOffsets(int16_t x, int16_t y) { pixelOffsetX = x, pixelOffsetY = y; }

  // The frame box, walls, axes, ticks, labels and wall grid lines, drawn
  // with the dc's current pen. ticks: x min, max, step; y ...; z ....
  void RenderBox(wxDC& dc, const double ticks[9], const CTovCanvStyle& style);
  // The surface in its colour mode; with a style also the contour floor and
  // the box edges and axes in front of the surface.
  void Render(wxDC& dc, const CTovCanvStyle* style);
  // The three axis arrows of the preview.
  void DrawTriad(wxDC& dc);

  // Read-outs, for callers and tests.
  bool HasMesh() const { return partCount > 0; }
  int32_t VertexCount() const { return vertexCount; }
  int32_t EdgeCount() const { return edgeCount; }
  int32_t FaceCount() const { return faceCount; }
  int32_t OverlayCount() const { return static_cast<int32_t>(overlayStart.empty() ? 0 : overlayStart.size() - 1); }
  int32_t Columns() const { return columns; }
  int32_t Rows() const { return rows; }
  std::array<int32_t, 4> Window() const { return {firstColumn, columnCount, firstRow, rowCount}; }
  // Mesh vertex k (x, y, height).
  std::array<float, 3> Vertex(int32_t k) const;
  double ZTop() const { return zTop; }
  double EyeDistance() const { return eyeDistance; }
  double BaseDistance() const { return baseDistance; }
  int ColourMode() const { return colourMode; }
  // The screen point of a mesh-coordinate point in the view of the last
  // drawing (or of the last PrepareView).
  void Project(double x, double y, double z, double* sx, double* sy) const;
  // Makes the view of the next drawing current without drawing.
  void PrepareView();
  // The faces in the order of the last drawing, first drawn first.
  std::vector<int32_t> DrawOrder() const;
  // Above this many faces (or edges) a drawing is rasterised into an image.
  void SetRasterLimit(int32_t n) { rasterLimit = n; }

 private:
  struct Point3 {
    float x, y, z;
  };
  struct ScreenPoint {
    float x, y;
  };

  void FinishMesh();
  void FreeMesh();
  // The vertices, heights and face colours of the stored window of the grid.
  bool BuildSurface(const CTovSignal& grid);
  Point3 ToViewFrame(double x, double y, double z) const;
  ScreenPoint ProjectPoint(double x, double y, double z) const;
  void ProjectMesh();
  void ProjectOverlay();
  void SortFaces();
  // Each face's squared distance from the eye, into faceDistance.
  void FaceDistances();
  // The faces by ascending distance, equal ones by index.
  std::vector<int32_t> OrderOfDistances() const;
  // Face f's distance as an integer of the same order.
  uint32_t DistanceKey(int32_t f) const;
  void DrawWireFrame(wxDC& dc);
  void DrawFaces(wxDC& dc);
  void DrawSmoothFace(wxDC& dc, int32_t f);
  // The cells of face f's smooth colouring (k its corners): cell(screen
  // corners[4], colour index).
  template <class Cell>
  void SmoothCells(int32_t f, const int32_t k[4], Cell cell) const;
  void DrawOverlay(wxDC& dc);
  bool RasteriseSurface(wxDC& dc);
  // Clipped line between two screen points (integer outcodes, at most four
  // rounds); false when nothing was drawn.
  void ClipLine(wxDC& dc, ScreenPoint a, ScreenPoint b) const;
  void FaceCorners(int32_t f, int32_t v[4]) const;
  // Whether vertex k stands for an undefined cell.
  bool Gap(int32_t k) const { return !gapVertex.empty() && gapVertex[static_cast<size_t>(k)]; }
  // Whether the projected face of corners k is large enough for an outline
  // of the pen width: in both directions of the mesh one of its two sides
  // is long enough (cell_outline.h).
  bool OutlineFits(const int32_t k[4], int penWidth) const;
  // The smaller of the screen width and height of the face of corners k.
  double FaceSize(const int32_t k[4]) const;
  // Every how many grid lines a wire frame or hidden-line picture draws: 1,
  // or more where a typical face is smaller than an outline needs.
  int32_t MeshLineStep(int penWidth) const;
  bool RowKept(int32_t r) const;
  bool ColumnKept(int32_t c) const;
  // Whether this drawing goes through the rasteriser (one-pixel lines).
  bool RasterLines() const {
    return !demo && ((colourMode != 0 && faceCount > 0) ? faceCount : edgeCount) > rasterLimit;
  }
  // side(a, b) for each side of face f (corner indices 0..3 of FaceCorners)
  // that lies on a kept grid line.
  template <class Side>
  void ForKeptSides(int32_t f, Side side) const {
    const int32_t r = f / (columns - 1), c = f % (columns - 1);
    if (RowKept(r)) side(0, 1);
    if (RowKept(r + 1)) side(3, 2);
    if (ColumnKept(c)) side(0, 3);
    if (ColumnKept(c + 1)) side(1, 2);
  }
  // Lowest eye distance at which every point of the box and the floor stays
  // in front of the eye.
  double NearestEyeDistance() const;

  // Box and axes (box_3d.cpp).
  enum Axis { kAxisX, kAxisY, kAxisZ };
  void DrawAxis(Axis axis, const CTovCanvStyle& style);
  void DrawTick(Axis axis, double value, double offset, bool major, const CTovCanvStyle& style);
  void DrawWallGrid(const CTovCanvStyle& style, bool zLines, bool xLines, bool yLines);
  void DrawFrontEdges(const CTovCanvStyle& style, bool axes);
  void BoxLine(int p, int q);
  void WorldLine(const Point3& a, const Point3& b);
  std::array<double, 3> ViewCosine(int corner) const;
  void UseLabelFrame(bool on);

  // Mesh
  std::vector<float> vertices;   // x, y, z per vertex
  std::vector<float> projected;  // screen x, y per vertex
  std::vector<std::array<int32_t, 2>> edges;  // the preview object's edges
  std::vector<uint8_t> faceColour;            // colour index per face
  std::vector<uint8_t> vertexColour;          // colour index per vertex height
  std::vector<uint8_t> gapVertex;             // 1 per undefined cell; empty without any
  std::vector<int32_t> faceOrder;
  bool orderCurrent = true;  // faceOrder sorts faceDistance of the last drawing
  std::vector<float> faceDistance;
  bool demo = false;
  int32_t vertexCount = 0, edgeCount = 0, faceCount = 0;
  int16_t partCount = 0;
  Point3 corner[8]{};  // bounding-box corners
  Point3 centre{};
  float radius = 0.0f;

  // View and frame
  int16_t clipXmin = 0, clipXmax = 0, clipYmin = 0, clipYmax = 0;
  float centreX = 0, centreY = 0, focal = 1;
  double eyeDistance = 0, baseDistance = 0;
  double viewAzimuth = 0, viewElevation = 0, viewTwist = 0, fieldOfView;
  double distanceSetting = 50;
  double E[3][3]{};
  double eye[3]{};
  double meshScaleX = 1.0, meshScaleY = 1.0;
  float meshScaleZ = 1.0f;
  int16_t colourMode = 0;
  bool logAxisX = false, logAxisY = false, logAxisZ = false;
  double lnBaseZ = 0.0;
  int16_t pixelOffsetX = 0, pixelOffsetY = 0;
  int32_t rasterLimit = 100000;
  int32_t lineStep = 1;  // grid lines drawn in wire frames and hidden lines

  // Surface
  double x0 = 0, dx = 1, y0 = 0, dy = 1;
  int32_t columns = 0, rows = 0;
  int32_t firstColumn = -1, columnCount = 0, firstRow = -1, rowCount = 0;
  double zMin = 0, zMax = 0, zBottom = 0.1, zTop = 0.1;
  const uint8_t* red = nullptr;
  const uint8_t* green = nullptr;
  const uint8_t* blue = nullptr;

  // Contour overlay: points in mesh coordinates, per line its start
  // (one entry more than lines) and colour index.
  std::vector<float> overlayPoints;
  std::vector<ScreenPoint> overlayScreen;
  std::vector<int32_t> overlayStart;
  std::vector<uint8_t> overlayColour;
  int32_t overlaySource = 0;  // serial number of the signal the overlay came from

  // Box and axes
  double tickRange[9]{};
  Point3 boxWorld[7]{};
  ScreenPoint boxScreen[7]{};
  float labelCentreX = 0, labelCentreY = 0, labelFocal = 1;
  float savedCentreX = 0, savedCentreY = 0, savedFocal = 1;
  bool boxReady = false;  // RenderBox has drawn the box of this view
  wxPen pen;
  std::array<std::array<double, 20>, 3> tickOffset{};
  std::array<int16_t, 3> tickCount{};
  wxDC* dc = nullptr;
};
