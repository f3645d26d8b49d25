#include "headless/headless_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "account/saved_credentials.h"
#include "feed/feed_cycle.h"
#include "feed/poll_draws.h"
#include "headless/cycle_output.h"
#include "headless/lottery_polls.h"
#include "headless/output_channel.h"
#include "headless/password_prompt.h"
#include "headless/stop_signal.h"
#include "plans/plan_store.h"
#include "platform/standard_streams.h"
#include "program/data_folder.h"
#include "program/data_folder_lock.h"
#include "program/exit_code.h"
#include "program/request_timeout.h"
#include "program/service_record.h"
#include "program/termination.h"
#include "service/endpoints.h"
#include "service/http_request.h"
#include "settings/plan_settings.h"
#include "text/secret.h"

namespace plandesk {
namespace {

// Standard output and standard error, written so that a stop request ends
// the program whatever the readers of either do.
class Output {
 public:
  // `until_stop`: once stop requests are caught.
  explicit Output(bool until_stop) : until_stop_(until_stop) {}

  // One line on standard error; text from the service in it is made
  // visible, never obeyed by the terminal.
  void say(std::string_view text) const {
    write_standard(StandardStream::error, "plandesk: " + visible_text(text, false) + "\n", until_stop_);
  }
  WriteOutcome print(std::string_view text) const {
    return write_standard(StandardStream::output, visible_text(text, true), until_stop_);
  }

 private:
  bool until_stop_;
};

// With --once a poll that reached nobody, and one that was answered with
// nothing usable (an error page, an empty reply), fail the run alike: a
// script must not take stale or missing reports for done.
ExitCode once_exit_of(PollProblem problem) {
  return problem == PollProblem::login_rejected ? ExitCode::login_refused : ExitCode::service_unreachable;
}

struct Login {
  ExitCode failure = ExitCode::ok;  // ok: `user_name` and `password` are filled
  std::string user_name;
  std::string password;
  // Also a moved-from one: a short password stays in the string's own room.
  ~Login() { wipe(password); }
};

Login find_login(const ProgramOptions& options, std::optional<std::string> environment_password,
                 const StopSignal& stop, const Output& output) {
  const std::string& user_name = options.headless_options.user_name;
  if (!user_name.empty()) {
    auto password = headless_password(std::move(environment_password), user_name, stop);
    if (environment_password) wipe(*environment_password);
    if (!password) {
      if (stop.requested()) return {ExitCode::ok, {}, {}};
      output.say(
          "--user needs the password in the environment variable PLANDESK_PASSWORD, or typed on a terminal");
      return {ExitCode::bad_usage, {}, {}};
    }
    Login found{ExitCode::ok, user_name, std::move(*password)};
    wipe(*password);
    return found;
  }
  if (environment_password) wipe(*environment_password);  // the saved login is used
  std::string unusable;
  SavedCredentials saved = read_saved_credentials(options.data_dir / credentials_file_name, &unusable);
  if (!unusable.empty()) output.say(unusable);
  if (saved.user_name.empty()) {
    output.say("no saved login in " + options.data_dir.string() +
               " (log in once in the window, or give --user with PLANDESK_PASSWORD)");
    return {ExitCode::login_refused, {}, {}};
  }
  Login found{ExitCode::ok, std::move(saved.user_name), std::move(saved.password)};
  wipe(saved.password);
  return found;
}

// The whole report comes from the ledger, which reads every stored row's id;
// the text of what a draw changed and the JSON figures come from the indexes
// and the counts table.
bool needs_ledger(const HeadlessOptions& options) {
  return options.full_report;
}

struct LoginAnswer {
  LoginOutcome outcome = LoginOutcome::unreachable;
  bool answered = false;  // a reply came, whatever it said
  int http_status = 0;
  std::string detail;  // the reply's status line, or why none came
};

// The window's login, keeping what the service answered when it was
// neither "willcome" nor "no user".
LoginAnswer ask_login(const ServiceContext& service) {
  HttpRequest request;
  request.limits = service.limits;
  request.cancel = service.cancel;
  std::string url = login_url(service, service.user_name, service.password);
  HttpReply reply = http_request(url, request);
  wipe(url);
  // An error status is an answer, but its page is not read: a "willcome" in
  // a 500 page is no login.
  const bool answered = reply.ok || reply.failure == HttpFailure::error_status;
  if (!answered) return {LoginOutcome::unreachable, false, 0, reply.error};
  reply.body.resize(std::min(reply.body.size(), reply.body.find('\0')));
  LoginAnswer answer{read_login_reply(reply.body), true, 0, {}};
  const std::string& head = reply.headers;
  answer.detail = head.substr(0, head.find("\r\n"));
  // "HTTP/1.1 400 Bad Request": the number after the first blank.
  if (const auto blank = answer.detail.find(' '); blank != std::string::npos)
    answer.http_status = std::atoi(answer.detail.c_str() + blank + 1);
  if (answer.detail.empty()) answer.detail = "no status line";
  if (reply.ok && reply.body.empty()) answer.detail += ", an empty reply";
  return answer;
}

// One process follows every listed lottery over the one store, each with a
// feed state of its own (as the window's background lotteries have). Each
// lottery is polled on a thread of its own and its reply applied on this
// thread as it comes, so a lottery whose service stalls holds up no other;
// a lottery is polled again a pause after its reply was applied, so its
// own cycles never overlap.
class HeadlessRun {
 public:
  HeadlessRun(const ProgramOptions& options, StopSignal& stop, const Output& output, PlanStore& store,
              ServiceContext service, PlanSettings settings)
      : options_(options.headless_options),
        stop_(stop),
        output_(output),
        store_(store),
        service_(std::move(service)),
        settings_(std::move(settings)) {
    for (const LotteryCode lottery : options_.lotteries) {
      Followed& one = followed_.emplace_back();
      one.lottery = lottery;
      note_selection(one.state, lottery);
    }
  }

  ExitCode run() {
    LotteryPolls polls(service_, followed_.size(), [this] { stop_.wake(); });
    for (;;) {
      const Clock::time_point now = Clock::now();
      for (std::size_t at = 0; at < followed_.size(); ++at)
        if (!followed_[at].done && !polls.running(at) && followed_[at].next_poll <= now)
          polls.start(at, followed_[at].lottery);
      while (auto reply = polls.take()) {
        Followed& one = followed_[reply->first];
        const ExitCode cycle = run_cycle(one, reply->second);
        if (stop_.requested()) return ExitCode::ok;
        // An output nobody can read ends the run whatever the mode; a store
        // that failed is tried again next cycle, unless there is none.
        if (cycle == ExitCode::output_unwritable) return cycle;
        one.next_poll = Clock::now() + feed_cycle_interval;
        if (!options_.once) continue;
        one.done = true;
        one.exit_code = cycle;
        if (const ExitCode printed = print_in_list_order(); printed != ExitCode::ok) return printed;
      }
      if (options_.once && std::ranges::all_of(followed_, &Followed::done)) return first_failure();
      if (!stop_.wait_until(next_poll(polls))) return ExitCode::ok;
    }
  }

 private:
  using Clock = std::chrono::steady_clock;

  struct Followed {
    LotteryCode lottery = LotteryCode::cqssc;
    FeedState state;
    bool printed_once = false;    // the first report shows each kind's open plan
    Clock::time_point next_poll;  // the first poll at once
    // --once: polled and applied, with its exit code and its output, which
    // waits for the lotteries before it in the list.
    bool done = false;
    ExitCode exit_code = ExitCode::ok;
    std::optional<std::string> output;
  };

  // When the next poll falls due: the earliest of the lotteries that are
  // not being polled.
  Clock::time_point next_poll(const LotteryPolls& polls) const {
    Clock::time_point next = Clock::time_point::max();
    for (std::size_t at = 0; at < followed_.size(); ++at)
      if (!followed_[at].done && !polls.running(at)) next = std::min(next, followed_[at].next_poll);
    return next;
  }

  // --once: the first failure in list order is the exit code; the others
  // are still polled and each problem is told.
  ExitCode first_failure() const {
    for (const Followed& one : followed_)
      if (one.exit_code != ExitCode::ok) return one.exit_code;
    return ExitCode::ok;
  }

  // --once prints the lotteries' reports in list order, whichever reply came
  // first: each as soon as those before it are done.
  ExitCode print_in_list_order() {
    for (; next_printed_ < followed_.size() && followed_[next_printed_].done; ++next_printed_) {
      Followed& one = followed_[next_printed_];
      if (!one.output) continue;
      const std::string text = std::move(*one.output);
      one.output.reset();
      if (const ExitCode written = write(one, text); written != ExitCode::ok) return written;
    }
    return ExitCode::ok;
  }

  // With several lotteries a line on standard error says which one it is of.
  void say(const Followed& one, std::string_view text) const {
    if (followed_.size() == 1) return output_.say(text);
    output_.say(std::string(lottery_text(one.lottery)) + ": " + std::string(text));
  }

  ExitCode run_cycle(Followed& one, const PollResult& poll) {
    // A poll the stop cancelled is no cycle: nothing of it is used.
    if (stop_.requested()) return ExitCode::ok;
    if (!poll.usable()) say(one, poll_problem_text(poll.problem).headless);
    if (options_.once && !poll.usable()) return once_exit_of(poll.problem);
    return apply(one, poll);
  }

  ExitCode apply(Followed& one, const PollResult& poll) {
    const LotteryCode lottery = one.lottery;
    // What the draw changes is known only against the pending plans before
    // it, read once the cycle is decided and before its steps run.
    PendingBefore before;
    CycleOptions options;
    options.lay_out_reports = needs_ledger(options_);
    if (options_.format == HeadlessOptions::Format::text && !options_.full_report)
      options.before_steps = [&](const CycleDecision& decided) {
        before = pending_before(store_, decided.steps);
      };
    // The steps run to their end even when a stop comes meanwhile: each is
    // one transaction, and the loop ends after them.
    const auto [decision, outcome] = apply_feed_cycle(store_, one.state, lottery, poll, settings_, options);
    if (decision.show_notice) say(one, no_data_notice);
    if (!decision.dispatch && !decision.report_only) return ExitCode::ok;
    ExitCode result = ExitCode::ok;
    if (outcome.failed) {
      say(one,
          "the plan store could not be written; the failed plan kinds run again on the next usable poll");
      result = ExitCode::store_unwritable;
    }
    const DrawRecord& newest = poll.draws.front();
    std::string text;
    if (options_.format == HeadlessOptions::Format::json) {
      JsonOutput json = json_output(store_, lottery, newest, decision.steps, outcome.kind_status);
      if (!json.status.ok) {
        say(one, "the plans cannot be read: " + json.status.error);
        return ExitCode::store_unwritable;
      }
      text = std::move(json.line);
    } else if (options_.full_report) {
      text = text_output(lottery, newest, *outcome.reports);
    } else {
      DrawTextOutput draw = draw_text_output(store_, lottery, newest, decision.steps, outcome.kind_status,
                                             before, !one.printed_once);
      if (!draw.status.ok) {
        say(one, "the plans cannot be read: " + draw.status.error);
        return ExitCode::store_unwritable;
      }
      text = std::move(draw.text);
    }
    if (options_.once) {
      one.output = std::move(text);
      return result;
    }
    if (const ExitCode written = write(one, text); written != ExitCode::ok) return written;
    return result;
  }

  // A stop while waiting for room on standard output is no failure: the
  // run ends with 0 all the same.
  ExitCode write(Followed& one, std::string_view text) {
    // Blocks of text, of one lottery or several, are told apart by a blank
    // line and the time they came, which a log read later needs.
    std::string block;
    if (printed_block_ && options_.format == HeadlessOptions::Format::text)
      block = block_separator(std::chrono::system_clock::now());
    block += text;
    switch (output_.print(block)) {
      case WriteOutcome::written:
        one.printed_once = true;
        printed_block_ = true;
        return ExitCode::ok;
      case WriteOutcome::stopped:
        return ExitCode::ok;
      case WriteOutcome::failed:
        break;
    }
    output_.say("standard output cannot be written (closed, full, or its reader is gone)");
    return ExitCode::output_unwritable;
  }

  HeadlessOptions options_;
  StopSignal& stop_;
  const Output& output_;
  PlanStore& store_;
  ServiceContext service_;
  PlanSettings settings_;
  std::vector<Followed> followed_;
  std::size_t next_printed_ = 0;  // --once: the first lottery whose output waits
  bool printed_block_ = false;    // the next block of text is not the first
};

}  // namespace

int run_headless(const ProgramOptions& options) {
  // Taken first, so that nothing this process does later hands it on.
  std::optional<std::string> environment_password = take_environment_password();
  // Checked before any file or pipe is opened: without a standard output
  // the first one would take its number and get the reports written into it.
  if (!standard_output_open()) {
    Output(false).say("standard output is closed: there is nowhere to print the reports");
    return exit_status(ExitCode::output_unwritable);
  }
  catch_termination_signals();
  // A reader that went away is a failed write told on standard error, not
  // a silent death by SIGPIPE.
  survive_broken_pipes();
  StopSignal stop;
  const Output output(true);

  const DataFolderStatus folder = prepare_data_folder(options.data_dir);
  if (!folder.ok) {
    output.say(folder.error);
    return exit_status(ExitCode::data_folder_unusable);
  }
  // As in the window: taken before anything in the folder is read or
  // written, held to the end; a second process leaves the folder untouched.
  const DataFolderLock folder_lock(options.data_dir, LockWording::english);
  if (!folder_lock.held()) {
    output.say(folder_lock.error());
    return exit_status(folder_lock.in_use() ? ExitCode::already_running : ExitCode::data_folder_unusable);
  }

  Login credentials = find_login(options, std::move(environment_password), stop, output);
  if (environment_password) wipe(*environment_password);
  if (credentials.failure != ExitCode::ok || stop.requested()) return exit_status(credentials.failure);

  // The service record keeps the one copy of the password the polls need.
  ServiceRecordStart start = service_record(options, std::getenv(request_timeout_variable));
  if (!start.problem.empty()) output.say(start.problem);
  ServiceContext service = std::move(start.service);
  service.user_name = credentials.user_name;
  service.password = std::move(credentials.password);
  wipe(credentials.password);
  stop.cancel_on_stop(service.cancel);
  const LoginAnswer answer = ask_login(service);
  switch (answer.outcome) {
    case LoginOutcome::accepted:
      break;
    case LoginOutcome::rejected:
      output.say("the service refused the login of " + service.user_name + " (wrong user name or password)");
      return exit_status(ExitCode::login_refused);
    case LoginOutcome::unreachable:
      if (stop.requested()) return exit_status(ExitCode::ok);
      if (!answer.answered) {
        output.say("the service at " + service.base_url + " cannot be reached: " + answer.detail);
        return exit_status(ExitCode::service_unreachable);
      }
      // It answered: say what, so that a refused request (a password it
      // will not take) is not mistaken for a network fault.
      if (answer.http_status >= 400 && answer.http_status < 500) {
        output.say("the service refused the login of " + service.user_name + ": it answered " +
                   answer.detail);
        return exit_status(ExitCode::login_refused);
      }
      output.say("the service answered the login of " + service.user_name + " but gave nothing usable (" +
                 answer.detail + ")");
      return exit_status(ExitCode::service_unreachable);
  }

  // Written with its default bytes when missing, as the window does.
  const SettingsLoad settings = load_settings(options.data_dir);
  if (!settings.error.empty()) output.say(settings.error);
  if (settings.no_plan_settings) output.say("mcmpz.ini holds no plan settings: every plan kind is off");

  // A store of an older version is upgraded here, inline: no window waits.
  const StoreUpgrade upgrade{stop.token(), [&output] {
                               output.say(
                                   "upgrading the plan database to this version; with years of plans "
                                   "this takes a while");
                             }};
  OpenStoreResult opened = open_store(options.data_dir, {}, upgrade);
  if (opened.stopped) return exit_status(ExitCode::ok);
  if (!opened.store) {
    output.say(opened.error);
    // A full disk or a lock that may pass is worth a restart; a folder that
    // needs mending is not.
    return exit_status(opened.may_pass ? ExitCode::store_unwritable : ExitCode::data_folder_unusable);
  }
  if (!opened.set_aside.empty())
    output.say("the plan database could not be used and was kept as " + opened.set_aside.string());
  // Read here, once, when the output needs it: there is no user-interface
  // thread to keep free. What a draw changed is read without it.
  if (needs_ledger(options.headless_options)) {
    const LedgerAccess ledger = opened.store->ledger();
    if (!ledger.status.ok) {
      output.say(ledger.status.error);
      return exit_status(ExitCode::data_folder_unusable);
    }
  }

  HeadlessRun run(options, stop, output, *opened.store, std::move(service), settings.settings);
  wipe(service.password);
  return exit_status(run.run());
}

}  // namespace plandesk
