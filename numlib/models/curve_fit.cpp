/*
 * Fits the parameters of a caller-supplied model to weighted samples by damped least squares and
 * fills a curve with the result. marquardt_fit parses the text lists, loads them into a
 * MarquardtFit, lets iterate repeat its step until chi-square settles, then logs the outcome and
 * evaluates the model. Inside the class, coefficients builds curvature and gradient, solve hands a
 * damped copy to gauss_jordan, and step keeps or discards the trial. The calls must run allocate,
 * fill a() and fit(), start, step, covariance. Parameter arrays and matrices are 1-based, with
 * slot 0 unused.
 */
#include "numlib/models/curve_fit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "numlib/bridge.h"
#include "numlib/matrix_helpers.h"
#include "numlib/replace_file.h"

namespace {

// Returned by list_item_value for an absent item; readers compare the absolute value with >=, so
// infinities count as absent too.
constexpr double kMissing = 3.4028234663852886e38;
constexpr int kMaxIterations = 100;
constexpr double kConverged = 1e-7;
constexpr double kLambdaLimit = 1e10;

constexpr const char* kFailed = "Marquardt-Levenberg fitting failed!";
constexpr const char* kNoMemory = "Memory allocation failed.";

template <class T>
std::unique_ptr<T[]> zeroed(long count) {
  // Value-initialised, so the elements start at zero; failure gives null instead of an exception,
  // and callers must test for it.
  return std::unique_ptr<T[]>(new (std::nothrow) T[static_cast<size_t>(count)]());
}

// A 1-based n x n double matrix in one block (rows 0..n, columns 0..n).
struct Square {
  // rows points into data, so the two must be moved or swapped together.
  std::unique_ptr<double[]> data;
  std::unique_ptr<double*[]> rows;
  bool make(int32_t n) {
    data = zeroed<double>(static_cast<long>(n + 1) * (n + 1));
    rows = zeroed<double*>(n + 1);
    if (!data || !rows) return false;
    for (int32_t i = 0; i <= n; ++i) rows[i] = data.get() + static_cast<long>(i) * (n + 1);
    return true;
  }
  double* operator[](int32_t i) const { return rows[i]; }
};

// Writes the parameter lines of the log: one line per term.
void log_parameters(const float* a, int16_t order, int32_t nparams, bool final_block) {
  for (int32_t k = 0; k < order; ++k) {
    for (int32_t j = 0; j < nparams; ++j) {
      // Parameters lie term by term: with order 2 and nparams 3, parameter 2 of term 1 is a[6].
      const double v = a[k * nparams + j + 1];
      if (order == 1)
        msg_outputf("p[%ld] = %g\t", static_cast<long>(j), v);
      else if (nparams == 1 || !final_block)
        msg_outputf("p[%ld] = %g\t", static_cast<long>(k), v);
      else
        msg_outputf("p[%ld][%ld] = %g\t", static_cast<long>(k), static_cast<long>(j), v);
    }
    msg_output("\n");
  }
}

// chi^2 relative to the square of the sum of y; 0 for a perfect fit.
double chi2_ratio(double chi2, double s) { return chi2 == 0.0 ? 0.0 : chi2 / s; }

void log_state(double chi2, double s, double rel, const float* a, int16_t order, int32_t nparams,
               bool final_block) {
  msg_outputf("chi^2 = %g\n", chi2);
  msg_outputf("chi^2 / (sum of y)^2 = %g\n", chi2_ratio(chi2, s));
  msg_outputf("rel. delta chi^2 = %g\n", rel);
  log_parameters(a, order, nparams, final_block);
}

// Appends line to the file at path: the old contents and the line go to a
// new file that replaces the old one only when it is complete on disk.
bool append_replacing(const char* path, const std::string& line) {
  if (!path || !*path) return false;
  std::string content;
  int in = ::open(path, O_RDONLY | O_CLOEXEC);
  if (in >= 0) {
    struct stat st {};
    bool ok = fstat(in, &st) == 0 && S_ISREG(st.st_mode);
    char buf[65536];
    while (ok) {
      ssize_t r = ::read(in, buf, sizeof buf);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) ok = false;
      // End of file leaves ok set, while a read error clears it; the test after the close then
      // stops a partly read file from replacing the full one.
      if (r <= 0) break;
      content.append(buf, static_cast<size_t>(r));
    }
    ::close(in);
    if (!ok) return false;
  } else if (errno != ENOENT) {
    // A missing file is the one open failure accepted, and the log then starts empty. After any
    // other failure the old contents are unknown, so nothing may be written.
    return false;
  }
  content += line;
  return replace_file(path, content, 0600);
}

std::string protocol_line(const char* title, double chi2, double s, const float* a, int32_t ma) {
  const double ratio = chi2_ratio(chi2, s);
  // A ratio of 0.004 is marked OK and one of 0.005 is not.
  std::string line = (chi2 == 0.0 || ratio < 0.005) ? "OK\t" : "##\t";
  char buf[64];
  line += title ? title : "";
  line += '\t';
  std::snprintf(buf, sizeof buf, "%g\t%g\t", chi2, ratio);
  line += buf;
  for (int32_t i = 1; i <= ma; ++i) {
    std::snprintf(buf, sizeof buf, "%g\t", static_cast<double>(a[i]));
    line += buf;
  }
  line += '\n';
  return line;
}

// The whole state of one fit.
class MarquardtFit {
 public:
  // The sample arrays are borrowed, not copied, and must outlive the object.
  MarquardtFit(const float* x, const float* y, const float* w, int32_t n, int32_t ma, fit_model_fn model)
      : x_(x), y_(y), w_(w), n_(n), ma_(ma), model_(model) {}

  // mfit must equal the number of nonzero flags later stored through fit(), because alpha, beta
  // and the right-hand side are packed to the fitted parameters and run from 1 to mfit. The arrays
  // still have room for all ma parameters, which expand_covariance needs.
  bool allocate(int32_t mfit) {
    mfit_ = mfit;
    a_ = zeroed<float>(ma_ + 1);
    trial_ = zeroed<float>(ma_ + 1);
    fit_ = zeroed<int32_t>(ma_ + 1);
    dyda_ = zeroed<float>(ma_ + 1);
    beta_ = zeroed<double>(ma_ + 1);
    trial_beta_ = zeroed<double>(ma_ + 1);
    rhs_data_ = zeroed<double>(2L * (ma_ + 1));
    rhs_rows_ = zeroed<double*>(ma_ + 1);
    if (!a_ || !trial_ || !fit_ || !dyda_ || !beta_ || !trial_beta_ || !rhs_data_ || !rhs_rows_ ||
        !alpha_.make(ma_) || !covar_.make(ma_) || !trial_alpha_.make(ma_))
      return false;
    // Each row has two slots, so the single right-hand side sits in column 1 as gauss_jordan
    // expects.
    for (int32_t i = 0; i <= ma_; ++i) rhs_rows_[i] = rhs_data_.get() + 2L * i;
    return true;
  }

  float* a() { return a_.get(); }
  int32_t* fit() { return fit_.get(); }
  double chi2() const { return best_; }
  double lambda() const { return lambda_; }
  bool accepted() const { return accepted_; }

  // Curvature, gradient and chi-square at the start values.
  int16_t start() {
    // A small first damping makes the opening step close to a plain Gauss-Newton step.
    lambda_ = 0.001;
    int16_t s = coefficients(a_.get(), alpha_, beta_.get(), &best_);
    std::copy(a_.get(), a_.get() + ma_ + 1, trial_.get());
    return s;
  }

  // One damped step; accepted() tells whether it lowered chi-square.
  int16_t step() {
    // solve works on copies, so alpha_ and beta_ survive a rejected trial and the next call can
    // retry from the same point with more damping.
    int16_t s = solve(lambda_);
    if (s != 0) return s;
    // j advances for fitted parameters only: with flags 1, 0, 1 parameter 1 takes solution row 1,
    // parameter 2 keeps its value and parameter 3 takes row 2.
    for (int32_t l = 1, j = 0; l <= ma_; ++l)
      trial_[l] = fit_[l] ? static_cast<float>(a_[l] + rhs_rows_[++j][1]) : a_[l];
    double chi2 = 0.0;
    s = coefficients(trial_.get(), trial_alpha_, trial_beta_.get(), &chi2);
    if (s != 0) return s;
    // A trial chi-square that is NaN compares false and is rejected like a worse fit.
    accepted_ = chi2 < best_;
    if (accepted_) {
      lambda_ *= 0.1;
      best_ = chi2;
      // The trial already has its curvature and gradient, so swapping them in saves a
      // recomputation. data and rows go together because the row pointers refer to that block.
      std::swap(alpha_.data, trial_alpha_.data);
      std::swap(alpha_.rows, trial_alpha_.rows);
      std::swap(beta_, trial_beta_);
      std::copy(trial_.get(), trial_.get() + ma_ + 1, a_.get());
    } else {
      // More damping gives a shorter step that leans towards the gradient direction.
      lambda_ *= 10.0;
    }
    return 0;
  }

  // The covariance of the fitted parameters, spread over all parameters.
  int16_t covariance() {
    // Without damping, gauss_jordan leaves the inverse of the curvature matrix in covar_. The
    // solved step in the right-hand side is not applied, so the parameters stay put.
    int16_t s = solve(0.0);
    if (s == 0) expand_covariance();
    return s;
  }

 private:
  // covar = alpha with the diagonal damped by (1 + lambda); solves for the step.
  int16_t solve(double lambda) {
    // gauss_jordan overwrites both arguments, hence the copies. For one parameter with alpha 2 and
    // beta 1, lambda 0.001 gives a step of 1 / 2.002, about 0.4995, while lambda 1000 gives 1 /
    // 2002, about 0.0005.
    for (int32_t j = 1; j <= mfit_; ++j) {
      for (int32_t k = 1; k <= mfit_; ++k) covar_[j][k] = alpha_[j][k];
      covar_[j][j] = alpha_[j][j] * (1.0 + lambda);
      rhs_rows_[j][1] = beta_[j];
    }
    return gauss_jordan(covar_.rows.get(), mfit_, rhs_rows_.get(), 1);
  }

  // Sums dyda dyda / sigma^2 into alpha and residual times dyda / sigma^2 into beta. Second
  // derivatives of the model are left out, so first derivatives are enough. A nonzero model status
  // ends the pass at once with chi2 unwritten, and step then returns before it touches the
  // accepted state.
  int16_t coefficients(const float* a, Square& alpha, double* beta, double* chi2) {
    for (int32_t j = 1; j <= mfit_; ++j) {
      for (int32_t k = 1; k <= j; ++k) alpha[j][k] = 0.0;
      beta[j] = 0.0;
    }
    long double sum = 0.0L;
    for (int32_t i = 0; i < n_; ++i) {
      float ymod = 0.0f;
      if (int16_t s = model_(x_[i], a, &ymod, dyda_.get(), ma_); s != 0) return s;
      // The weights are standard deviations, so their square divides; marquardt_fit rejects zeros
      // beforehand.
      const double w = 1.0 / (static_cast<double>(w_[i]) * w_[i]);
      const double dy = static_cast<double>(y_[i]) - ymod;
      // l and m run over all parameters, jl and km over the fitted ones. Only the lower triangle
      // is summed here and is mirrored after the sample loop.
      for (int32_t l = 1, jl = 0; l <= ma_; ++l) {
        if (!fit_[l]) continue;
        ++jl;
        const double t = dyda_[l] * w;
        for (int32_t m = 1, km = 0; m <= l; ++m)
          if (fit_[m]) alpha[jl][++km] += t * dyda_[m];
        beta[jl] += dy * t;
      }
      sum += static_cast<long double>(dy) * dy * w;
    }
    for (int32_t j = 2; j <= mfit_; ++j)
      for (int32_t k = 1; k < j; ++k) alpha[k][j] = alpha[j][k];
    *chi2 = static_cast<double>(sum);
    return 0;
  }

  void expand_covariance() {
    // The packed inverse fills the first mfit_ rows and columns; the rest still holds old contents
    // and is cleared, giving fixed parameters zero covariance.
    for (int32_t i = mfit_ + 1; i <= ma_; ++i)
      for (int32_t j = 1; j <= i; ++j) covar_[i][j] = covar_[j][i] = 0.0;
    int32_t k = mfit_;
    // Going down from the last parameter moves each packed row and column to its final place
    // without disturbing those already placed, as j is never below k. With flags 1, 0, 1, index 2
    // swaps with 3 and index 1 stays, so the zeros end up at parameter 2.
    for (int32_t j = ma_; j >= 1; --j) {
      if (!fit_[j]) continue;
      for (int32_t i = 1; i <= ma_; ++i) std::swap(covar_[i][k], covar_[i][j]);
      for (int32_t i = 1; i <= ma_; ++i) std::swap(covar_[k][i], covar_[j][i]);
      --k;
    }
  }

  const float *x_, *y_, *w_;
  int32_t n_, ma_, mfit_ = 0;
  fit_model_fn model_;
  // a_ holds the accepted parameters and trial_ the candidate; both, like dyda_ and fit_, are
  // indexed by full parameter number, whereas beta_ uses packed numbers.
  std::unique_ptr<float[]> a_, trial_, dyda_;
  std::unique_ptr<int32_t[]> fit_;
  std::unique_ptr<double[]> beta_, trial_beta_, rhs_data_;
  std::unique_ptr<double*[]> rhs_rows_;
  Square alpha_, covar_, trial_alpha_;
  double lambda_ = -1.0, best_ = 0.0;
  bool accepted_ = false;
};

// The iterations with their log; returns 0 or the negative status of a step.
int16_t iterate(MarquardtFit& fit, double s, int16_t order, int32_t nparams, double* rel) {
  *rel = 0.0;
  msg_output("Marquardt-Levenberg nonlinear fitting:\n");
  bool converged = false;
  for (long iteration = 0;; ++iteration) {
    msg_outputf("iteration %ld\n", iteration);
    // Logging comes before both exit tests, so iteration 0 shows the start values and the state
    // after the last step is shown as well.
    log_state(fit.chi2(), s, *rel, fit.a(), order, nparams, false);
    if (converged) return 0;
    // Running out of iterations is not an error: at most 100 steps are made and the best
    // parameters so far are kept.
    if (iteration >= kMaxIterations) {
      msg_outputf("The fit did not converge within %d iterations: the curve holds the parameters reached.\n",
                  kMaxIterations);
      return 0;
    }
    const double previous = fit.chi2();
    if (int16_t st = fit.step(); st != 0) return st;
    if (fit.accepted()) {
      // Positive, since a step is accepted only if it lowers chi-square. The exact zero is handled
      // apart because it would be the divisor.
      const double diff = previous - fit.chi2();
      *rel = fit.chi2() == 0.0 ? diff : diff / fit.chi2();
      converged = fit.chi2() == 0.0 || std::fabs(*rel) <= kConverged;
    } else {
      *rel = 0.0;
      // If no step helps even with extreme damping, the fit counts as settled. From 0.001, an
      // unbroken run of rejections passes the limit by the 14th.
      converged = fit.lambda() > kLambdaLimit;
    }
  }
}

}  // namespace

double list_item_value(const char* text, int32_t k) {
  if (!text || k < 0) return kMissing;
  const char* p = text;
  // Stops just behind the k-th separator: in "1,2;3" item 2 is 3. A list that ends earlier has no
  // such item.
  for (int32_t sep = 0; sep < k; ++p) {
    if (*p == '\0') return kMissing;
    if (*p == ',' || *p == ';') ++sep;
  }
  char* end = nullptr;
  const double v = std::strtod(p, &end);
  // strtod converts nothing for an empty item, as in "1,,3" for k = 1, and that counts as missing;
  // text after a number is ignored.
  return end == p ? kMissing : v;
}

int16_t read_fit_lists(int16_t order, int32_t nparams, const char* const* start_lists,
                       const char* const* flag_lists, float** start, int32_t** flag) {
  for (int32_t j = 0; j < nparams; ++j)
    for (int32_t k = 0; k < order; ++k) {
      const double v = list_item_value(start_lists ? start_lists[j] : nullptr, k);
      // A missing start value ends the call, whereas a missing flag below defaults to fitting the
      // parameter.
      if (std::fabs(v) >= kMissing) {
        msg_error("Number of coefficients does not match order.");
        return -3;
      }
      start[j][k] = static_cast<float>(v);
      const double f = list_item_value(flag_lists ? flag_lists[j] : nullptr, k);
      // A flag that is not a number counts as missing.
      if (std::isnan(f) || std::fabs(f) >= kMissing) {
        msg_outputf("No fitting flag specified - defaulting to `fit' parameter %ld of order %ld.\n",
                    static_cast<long>(j + 1), static_cast<long>(k + 1));
        flag[j][k] = 1;
      } else {
        // Truncated towards zero; values beyond the integer range keep their sign.
        flag[j][k] = static_cast<int32_t>(std::clamp(std::trunc(f), double(INT32_MIN), double(INT32_MAX)));
      }
    }
  return 0;
}

// Replaces a by its inverse and b by the solutions, both 1-based. On a singular matrix they are
// left partly reduced, so callers should pass scratch copies.
int16_t gauss_jordan(double** a, int32_t n, double** b, int32_t m) {
  auto indxc = zeroed<int32_t>(n + 1), indxr = zeroed<int32_t>(n + 1), ipiv = zeroed<int32_t>(n + 1);
  if (!indxc || !indxr || !ipiv) {
    msg_error(kNoMemory);
    return -1;
  }
  for (int32_t i = 1; i <= n; ++i) {
    double big = 0.0;
    int32_t irow = 0, icol = 0;
    // Full pivoting: the largest remaining element over all unused rows and columns becomes the
    // pivot, which limits rounding error.
    for (int32_t j = 1; j <= n; ++j) {
      if (ipiv[j] == 1) continue;
      for (int32_t k = 1; k <= n; ++k) {
        if (ipiv[k] == 0) {
          if (std::fabs(a[j][k]) >= big) {
            big = std::fabs(a[j][k]);
            irow = j;
            icol = k;
          }
        } else if (ipiv[k] > 1) {
          msg_error("Gauss-Jordan elimination: singular matrix (1)");
          return -3;
        }
      }
    }
    // icol stays 0 if every candidate is NaN, since those comparisons fail; a zero pivot means the
    // remaining rows are dependent.
    if (icol == 0 || a[irow][icol] == 0.0) {
      msg_error("Gauss-Jordan elimination: singular matrix (2)");
      return -3;
    }
    ++ipiv[icol];
    // A row swap brings the pivot onto the diagonal. The column order this implies for the inverse
    // is only recorded and is undone at the end.
    if (irow != icol) {
      for (int32_t l = 1; l <= n; ++l) std::swap(a[irow][l], a[icol][l]);
      for (int32_t l = 1; l <= m; ++l) std::swap(b[irow][l], b[icol][l]);
    }
    indxr[i] = irow;
    indxc[i] = icol;
    const double pivinv = 1.0 / a[icol][icol];
    // Writing 1 before scaling lets the inverse grow in place of the eliminated column: a = 4 with
    // b = 8 becomes a = 0.25 and b = 2.
    a[icol][icol] = 1.0;
    for (int32_t l = 1; l <= n; ++l) a[icol][l] *= pivinv;
    for (int32_t l = 1; l <= m; ++l) b[icol][l] *= pivinv;
    for (int32_t ll = 1; ll <= n; ++ll) {
      if (ll == icol) continue;
      const double dum = a[ll][icol];
      a[ll][icol] = 0.0;
      for (int32_t l = 1; l <= n; ++l) a[ll][l] -= a[icol][l] * dum;
      for (int32_t l = 1; l <= m; ++l) b[ll][l] -= b[icol][l] * dum;
    }
  }
  // The recorded column swaps must be undone in reverse order. b needs none of this, as its rows
  // are already in parameter order.
  for (int32_t l = n; l >= 1; --l)
    if (indxr[l] != indxc[l])
      for (int32_t k = 1; k <= n; ++k) std::swap(a[k][indxr[l]], a[k][indxc[l]]);
  return 0;
}

int16_t marquardt_fit(const float* y, const float* x, const float* weights, int32_t n,
                      int16_t order, int32_t nparams, const char* const* start_lists,
                      const char* const* flag_lists, float* curve, int16_t write_protocol,
                      const char* protocol_file, const char* title, fit_model_fn model) {
  // The product is formed in long and capped, so ma and the 1-based sizes ma + 1 fit in 32 bits.
  if (order < 1 || nparams < 1 || n < 0 || static_cast<long>(order) * nparams > INT32_MAX / 2) {
    msg_error("Number of coefficients does not match order.");
    return -3;
  }
  const int32_t ma = order * nparams;
  float** start = malloc2d_rows_float(nparams, order);
  int32_t** flag = start ? malloc2d_rows_long(nparams, order) : nullptr;
  if (!flag) {
    free2d_rows(start, nparams);
    msg_error("Memory allcoation for reading fitting coefficients failed!");
    return -1;
  }
  MarquardtFit fit(x, y, weights, n, ma, model);
  int32_t mfit = 0;
  int16_t status = read_fit_lists(order, nparams, start_lists, flag_lists, start, flag);
  if (status == 0) {
    for (int32_t j = 0; j < nparams; ++j)
      for (int32_t k = 0; k < order; ++k) mfit += flag[j][k] != 0;
    if (!fit.allocate(mfit)) {
      msg_error("Marquardt-Levenberg fitting: Out of memory.");
      status = -1;
    } else {
      // The lists are indexed by parameter, then term; the model's array runs term by term, so the
      // indices change places here.
      for (int32_t k = 0; k < order; ++k)
        for (int32_t j = 0; j < nparams; ++j) {
          fit.a()[k * nparams + j + 1] = start[j][k];
          fit.fit()[k * nparams + j + 1] = flag[j][k];
        }
    }
  }
  // The tables are freed before the status is tested, so success and failure share this cleanup.
  free2d_rows(start, nparams);
  free2d_rows(flag, nparams);
  if (status != 0) return status;

  for (int32_t i = 0; i < n; ++i)
    if (!(std::isfinite(weights[i]) && weights[i] != 0.0f)) {
      msg_error("Marquardt-Levenberg fitting: a standard deviation is zero or not a number!");
      return -3;
    }

  // With every parameter fixed there is nothing to solve: no log or protocol is written and the
  // curve comes straight from the start values.
  if (mfit > 0) {
    long double sum_y = 0.0L;
    for (int32_t i = 0; i < n; ++i) sum_y += y[i];
    const double s = static_cast<double>(sum_y * sum_y);
    double rel = 0.0;
    status = fit.start();
    // A sample or start-value model value that is not a finite number makes
    // every chi-square undefined: no step could ever be accepted.
    if (status == 0 && !std::isfinite(fit.chi2())) {
      msg_error("Marquardt-Levenberg fitting: chi-square at the start values is not a finite number!");
      status = -3;
    }
    if (status == 0) status = iterate(fit, s, order, nparams, &rel);
    // On failure the function leaves before the curve is written.
    if (status != 0) {
      msg_error(kFailed);
      return status;
    }
    fit.covariance();  // not reported; a singular matrix only gives the solver's message
    msg_output("Finally:\n");
    log_state(fit.chi2(), s, rel, fit.a(), order, nparams, true);
    if (write_protocol != 0 &&
        !append_replacing(protocol_file, protocol_line(title, fit.chi2(), s, fit.a(), ma))) {
      msg_error("Could not open file");
      return -3;
    }
  }

  // The model also writes derivatives, so it needs a buffer even though only the curve values are
  // kept.
  auto dyda = zeroed<float>(ma + 1);
  if (!dyda) {
    msg_error("Marquardt-Levenberg fitting: Out of memory.");
    return -1;
  }
  // Stops at the first nonzero status, leaving later curve points unwritten; a positive status is
  // passed on without a message.
  for (int32_t i = 0; i < n && status == 0; ++i)
    status = model(x[i], fit.a(), &curve[i], dyda.get(), ma);
  if (status < 0) msg_error(kFailed);
  return status;
}
