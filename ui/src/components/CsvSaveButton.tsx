import { useApp } from '../store/context';
import { Lines } from './common';
import { csvData } from '../store/selectors';
import type { CsvKind } from '../store/state';

// 「CSV 保存」 of one tool view: enabled once the view has rows, masked as the
// report's setting says; a failure is shown beside it, the saved path in the
// message line.
export function CsvSaveButton({ kind }: { kind: CsvKind }) {
  const { state, actions } = useApp();
  const { busy, error } = state.csv[kind];
  const ready = csvData(state, kind) !== null;
  return (
    <>
    <span class="csv-save">
      <button
        type="button"
        class="button secondary-button"
        data-csv={kind}
        disabled={!ready || busy}
        aria-busy={busy}
        title={state.maskReport ? 'SSID/IP などをマスクして保存（レポートの設定）' : 'マスクせずに保存（レポートの設定）'}
        onClick={() => void actions.saveCsv(kind)}
      >
        {busy ? '保存中…' : 'CSV 保存'}
      </button>
      {error !== '' && (
        <span class="csv-error" role="alert">
          {error}
        </span>
      )}
    </span>
    <Lines at={`csv-${kind}`} />
    </>
  );
}
