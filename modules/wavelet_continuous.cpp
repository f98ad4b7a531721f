// The continuous wavelet transform of possibly uneven data on a linear grid
// of scales and times, and the indicator that projects such a grid on one axis.
#include <vector>

#include "modules/wavelet_module.h"
#include "numlib/sp/cwt_nonequidistant.h"

short CTovCModulWavelet::FullContWaveletTrafo(short type, short quadrature, double minScale, double maxScale,
                                              long scales, long times) {
  // The negated comparison also refuses NaN bounds, for which any ordering test is false. Equal
  // bounds would leave a scale step of 0.
  if (scales < 2 || times < 2 || !(minScale < maxScale)) {
    Error("Check parameters!\n");
    return kRunFailed;
  }
  const CTovModInput& in = Inputs[0];
  if (InputCount < 1 || !in.Data || in.Size < 2) return kRunFailed;
  const long n = in.Size;
  const float* x = nullptr;
  const float* y = nullptr;
  std::vector<float> abscissae;
  // An evenly sampled signal has no abscissae of its own, so they are built from its step,
  // starting at 0 without its shift. A plot brings them in channel 0 and its values in channel 1,
  // which must hold at least as many samples as the size n that both are read with.
  if (in.Type == kSigSignal) {
    abscissae.resize(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) abscissae[static_cast<size_t>(i)] = static_cast<float>(i * static_cast<double>(in.Scale));
    x = abscissae.data();
    y = in.Data;
  } else if (in.Type == kSigPlot && in.Dim >= 2 && in.ChannelSize[1] >= n) {
    x = in.ChannelData[0];
    y = in.ChannelData[1];
  } else {
    return kRunFailed;
  }
  // Width comes first, then the row count, and DeleteMatrix needs that same row count. Until
  // NewGridOutput accepts the matrix, the failure paths below have to release it.
  float** rows = NewMatrix(times, scales);
  if (!rows) return kRunFailed;
  if (full_cwt(x, y, static_cast<int32_t>(n), type, static_cast<unsigned short>(quadrature), minScale, maxScale,
               static_cast<int>(scales), static_cast<int>(times), rows) != 0) {
    DeleteMatrix(rows, scales);
    return kRunFailed;
  }
  // The library's row i belongs to the scale min + (i + 1) (max - min) / scales
  // and column j to the time x0 + j (x_last - x0) / times: the axes say so.
  const double scaleStep = (maxScale - minScale) / static_cast<double>(scales);
  // With scales 1 to 9 in 4 rows the step is 2 and the rows stand for 3, 5, 7 and 9: the minimum
  // itself has no row. With times 0 to 10 in 5 columns the columns stand for 0, 2, 4, 6 and 8, so
  // the last time has no column.
  const double span = static_cast<double>(x[n - 1]) - x[0];
  // The abscissae built above start at 0, so the true start of an evenly sampled signal is put
  // back here from its shift.
  const double origin = in.Type == kSigSignal ? in.Shift : x[0];
  const short grid = NewGridOutput(rows, times, scales, static_cast<float>(origin),
                                   static_cast<float>(minScale + scaleStep),
                                   static_cast<float>(span / static_cast<double>(times)),
                                   static_cast<float>(scaleStep), in.GetTitle().utf8_str().data());
  if (grid < 0) {
    DeleteMatrix(rows, scales);
    return kRunFailed;
  }
  SetTitle("CWT2D", 2);
  SetUnitX(in.GetUnitX());
  SetUnitY("scale");
  return 1;
}

short CTovCModulWavelet::Indicator(short norm, short projection) {
  const CTovModInput& in = Inputs[0];
  if (InputCount < 1 || in.Type != kSigGrid || (projection != 0 && projection != 1)) return kRunFailed;
  float** rows = in.GetRows();
  const long width = in.GetSizeX();
  const long height = in.GetSizeY();
  if (!rows || width < 1 || height < 1) return kRunFailed;
  // Projection 0 keeps the X axis and 1 keeps Y. A grid 100 wide and 20 high gives 100 values from
  // 20 rows under projection 0, and 20 values from 100 columns under projection 1.
  const bool onX = projection == 0;
  const long count = onX ? width : height;
  // Each value sums over the other axis, weighted by that axis's step.
  const double step = onX ? in.GetScaleY() : in.Scale;
  float* out = NewZeroBuffer(count);
  if (!out) return kRunFailed;
  const int h = static_cast<int>(height), w = static_cast<int>(width);
  const auto axis = static_cast<unsigned short>(onX ? 0 : 1);
  int status = 0;
  switch (norm) {
    case 0: status = indicator_energy(rows, h, w, axis, step, out); break;
    case 1: status = indicator_entropy(rows, h, w, axis, step, out); break;
    // A maximum is no sum, so the step of the other axis is not passed.
    case 2: status = indicator_maximum(rows, h, w, axis, out); break;
    default: return kRunFailed;
  }
  if (status != 0) return kRunFailed;
  const wxString unit = onX ? in.GetUnitX() : in.GetUnitY();
  SetData(out, count);
  SetType(kSigSignal);
  // The kept axis becomes the abscissa of the result, which takes over its step, offset and unit.
  // A projection on Y therefore reads the Y attributes of the grid.
  SetScale(static_cast<float>(onX ? in.Scale : in.GetScaleY()));
  SetShift(static_cast<float>(onX ? in.Shift : in.GetOffsetY()));
  SetUnitX(unit);
  SetUnitY("");
  SetTitle("Indicator", 2);
  return 1;
}
